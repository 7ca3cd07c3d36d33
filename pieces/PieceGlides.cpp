#include "pieces/PieceGlides.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "level/InGameManager.h"
#include "pieces/GemScript.h"

namespace {

using engine::Time;
using engine::Vector3;

// Waits end as the routine scheduler ends them: at the same tolerance, never in the frame they
// began.
constexpr double kTimeTolerance = 1e-6;
constexpr float kStepWait = 0.001f;
constexpr double kNoTime = -std::numeric_limits<double>::infinity();

// The serial of the last glide started.
uint64_t lastGlide = 0;

struct Running {
    engine::Ref<GemScript> piece;
    PieceGlides::Glide glide;
    uint64_t serial = 0;
    int64_t waitingSince = 0;
    double dueAt = kNoTime;

    // The piece while this is the glide it is on; none once it is gone or glides elsewhere.
    GemScript* Current() const {
        GemScript* own = piece.get();
        return own && own->currentGlide == serial ? own : nullptr;
    }
    bool Due() const { return Time::frameCount > waitingSince && Time::timeAsDouble + kTimeTolerance >= dueAt; }

    // One resume of the glide: a step towards the target, or its end once there. False once it
    // has ended.
    bool Resume(GemScript& own) {
        engine::Transform& transform = own.transform();
        const Vector3 at = transform.position();
        if (!Vector3::Same(at, glide.target)) {
            transform.SetPosition(Vector3::MoveTowards(at, glide.target, glide.speed * Time::deltaTime));
            waitingSince = Time::frameCount;
            dueAt = glide.everyFrame ? kNoTime : Time::timeAsDouble + kStepWait;
            return true;
        }
        if (glide.end == PieceGlides::End::LeaveMovingList) InGameManager::TakeOffMovingList(own);
        if (glide.end == PieceGlides::End::Destroy) engine::Destroy(&own.gameObject());
        return false;
    }
};

// The glides started in one frame for one owner, stepped by one routine.
struct Batch {
    int64_t frame;
    engine::ObjectId owner;
    std::vector<Running> glides;

    static std::vector<Batch*>& Live() {
        static std::vector<Batch*> live;
        return live;
    }
    Batch(int64_t startFrame, engine::ObjectId by) : frame(startFrame), owner(by) { Live().push_back(this); }
    ~Batch() { std::erase(Live(), this); }
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;

    // False once every glide is over. A glide ended by a newer one of its piece, or whose piece is
    // gone, is dropped unstepped.
    bool Step() {
        size_t kept = 0;
        for (Running& running : glides) {
            GemScript* own = running.Current();
            if (!own) continue;
            if (running.Due() && !running.Resume(*own)) continue;
            glides[kept++] = running;
        }
        glides.resize(kept);
        return !glides.empty();
    }
};

engine::Routine Drive(std::unique_ptr<Batch> batch) {
    do co_await engine::NextFrame{};
    while (batch->Step());
}

}  // namespace

void PieceGlides::Start(GemScript& piece, const Glide& glide) {
    engine::Component& owner = piece._root_ ? static_cast<engine::Component&>(*piece._root_) : piece;
    const auto& live = Batch::Live();
    const auto joinable = std::find_if(live.rbegin(), live.rend(), [&](const Batch* batch) {
        return batch->frame == Time::frameCount && batch->owner == owner.objectId();
    });
    Batch* batch = joinable != live.rend() ? *joinable : nullptr;
    if (!batch) {
        auto made = std::make_unique<Batch>(Time::frameCount, owner.objectId());
        batch = made.get();
        owner.StartRoutine("PieceGlides", Drive(std::move(made)));
    }
    piece.currentGlide = ++lastGlide;
    Running running{&piece, glide, piece.currentGlide};
    if (glide.delay >= 0) running.dueAt = Time::timeAsDouble + glide.delay;
    running.waitingSince = Time::frameCount;
    batch->glides.push_back(running);
}

bool PieceGlides::Gliding() {
    return std::any_of(Batch::Live().begin(), Batch::Live().end(), [](const Batch* batch) {
        return std::any_of(batch->glides.begin(), batch->glides.end(),
                           [](const Running& running) { return running.Current() != nullptr; });
    });
}
