// The clip loader: any text loads or is refused, and a loaded clip plays and poses an object.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/AnimationClip.h"
#include "engine/AnimationClipTargets.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "tools/fuzz/QuietLog.h"

// Parses the input as a clip and, if that succeeds, moves through it, asks for pose times and
// samples it onto a small object tree. No result is compared, so only a crash or a sanitizer
// report counts as a failure.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QuietLog quietLog;
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    const auto clip = engine::AnimationClip::Parse(text, "clips/fuzz.xml");
    if (!clip) return 0;
    std::vector<engine::AnimationEvent> passed;
    float phase = 0;
    // Each step starts from the phase the step before returned. The deltas go forward, backward
    // and up to 3e38, close to the largest float, and `passed` keeps filling across steps.
    for (const float delta : {0.25f, 1.0f, -0.5f, 1000.0f, -1e6f, 3e38f}) {
        const engine::AnimationClip::Step step = clip->Move(phase, delta, phase == 0, passed);
        phase = step.phase;
        static_cast<void>(clip->PoseTime(phase));
    }
    for (const float elapsed : {0.0f, 0.5f, 7.0f, 1e9f}) static_cast<void>(clip->PoseTime(clip->PhaseAt(elapsed)));

    engine::World::Current().Reset();
    engine::GameObject* root = engine::GameObject::Create("root", nullptr);
    engine::GameObject::Create("a", root);
    engine::AnimationClipTargets targets;
    for (const float time : {0.0f, clip->length / 2, clip->length}) clip->Sample(*root, time, 0.5f, targets);
    engine::World::Current().Reset();
    return 0;
}
