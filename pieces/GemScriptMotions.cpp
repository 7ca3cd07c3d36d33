// A piece's scripted motions, position by position outside the board logic: off the board and
// back for the reshuffle and the restart, one row up for the dig scroll, and a glide to a fixed
// point.
#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "level/InGameManager.h"
#include "pieces/GemScript.h"

using engine::Vector3;

namespace {

constexpr float kOutSpeed = 25;
constexpr float kBackSpeed = 20;
constexpr float kRiseSpeed = 10;
// "In effect one frame": a wait that ends in the next frame.
constexpr float kStepWait = 0.001f;
constexpr Vector3 kSavedPoint{4, 13, 0};

// Pieces leave row by row from the bottom, and within a row from column 4 outwards.
float OutDelay(engine::Vector2 cell) { return cell.y / 20 + std::fabs(4 - cell.x) / 40; }

Vector3 CellPoint(engine::Vector2 cell, float z) { return {cell.x, cell.y, z}; }

bool StepTowards(engine::Transform& transform, Vector3 target, float speed) {
    if (Vector3::Same(transform.position(), target)) return false;
    transform.SetPosition(Vector3::MoveTowards(transform.position(), target, speed * engine::Time::deltaTime));
    return true;
}

}  // namespace

void GemScript::MoveOut() {
    InGameManager::brojLopticaKojeSeKrecu.push_back(this);
    StartRoutine("ShuffleMoveOut", ShuffleMoveOut());
}

void GemScript::MoveBack() {
    StopRoutine("ShuffleMoveOut");
    StartRoutine("ShuffleMoveBack", ShuffleMoveBack());
}

void GemScript::MoveOutRestart() { StartRoutine("ShuffleMoveOutRestart", ShuffleMoveOutRestart()); }

void GemScript::MoveBackRestart() {
    StopRoutine("ShuffleMoveOutRestart");
    StartRoutine("ShuffleMoveBackestart", ShuffleMoveBackestart());
}

void GemScript::MoveFieldUp() { StartRoutine("AnimateOneUp", AnimateOneUp()); }

void GemScript::Saved() { StartRoutine("SavedMoved", SavedMoved()); }

engine::Routine GemScript::ShuffleMoveOut() {
    co_await engine::Seconds{OutDelay(targetPolozajUmatrici)};
    while (StepTowards(transform(), pozitionOutside, kOutSpeed)) co_await engine::Seconds{kStepWait};
}

engine::Routine GemScript::ShuffleMoveBack() {
    const Vector3 target = CellPoint(targetPolozajUmatrici, 0);
    co_await engine::NextFrame{};
    while (StepTowards(transform(), target, kBackSpeed)) co_await engine::Seconds{kStepWait};
    InGameManager::TakeOffMovingList(*this);
}

engine::Routine GemScript::ShuffleMoveOutRestart() {
    co_await engine::Seconds{OutDelay(targetPolozajUmatrici)};
    while (StepTowards(transform(), pozitionOutside, kOutSpeed)) co_await engine::NextFrame{};
    engine::Destroy(&gameObject());
}

engine::Routine GemScript::ShuffleMoveBackestart() {
    const bool jellyLayer = tipLoptice.gemType == GemTypeEnum::Jelly || tipLoptice.gemType == GemTypeEnum::Jelly2;
    const Vector3 target = CellPoint(targetPolozajUmatrici, jellyLayer ? 0.1f : 0.0f);
    co_await engine::NextFrame{};
    while (StepTowards(transform(), target, kBackSpeed)) co_await engine::Seconds{kStepWait};
}

engine::Routine GemScript::SavedMoved() {
    co_await engine::NextFrame{};
    while (StepTowards(transform(), kSavedPoint, kOutSpeed)) co_await engine::Seconds{kStepWait};
}

engine::Routine GemScript::AnimateOneUp() {
    co_await engine::NextFrame{};
    engine::Transform& own = transform();
    // Measured from where the rise began, so that every piece of the scroll arrives in the same
    // frame whatever its row.
    const float toRise = polozajUmatrici.y + 1 - own.position().y;
    for (float risen = 0; risen < toRise; risen += kRiseSpeed * engine::Time::deltaTime) {
        own.Translate({0, kRiseSpeed * engine::Time::deltaTime, 0});
        co_await engine::NextFrame{};
    }
    own.SetPosition({polozajUmatrici.x, polozajUmatrici.y + 1, own.position().z});
    InGameManager* root = _root_.get();
    if (!root) co_return;
    const auto entry = [root](engine::Vector2 at) -> engine::Ref<GemScript>* {
        const int x = static_cast<int>(at.x);
        const int y = static_cast<int>(at.y);
        auto& grid = root->glavnaMatrica;
        if (x < 0 || y < 0 || x >= static_cast<int>(grid.size()) || y >= static_cast<int>(grid[x].size()))
            return nullptr;
        return &grid[x][y];
    };
    // Only its own entry: the piece from the row below may have moved in already.
    const auto leave = [&] {
        if (engine::Ref<GemScript>* old = entry(targetPolozajUmatrici); old && old->get() == this) *old = nullptr;
    };
    if (polozajUmatrici.y + 1 < root->brojVrsta) {
        // A piece rising from row 0 leaves its cell to the new bottom row; one from row -1 had none.
        if (polozajUmatrici.y > 0) leave();
        polozajUmatrici.y += 1;
        targetPolozajUmatrici.y += 1;
        if (engine::Ref<GemScript>* cell = entry(targetPolozajUmatrici)) *cell = this;
        co_return;
    }
    // Pushed off the top of the board: what it counted and the move events it answered go with it.
    if (tipLoptice.gemType == GemTypeEnum::SpecialSuper && root->numberOfSpecial > 0) {
        --root->numberOfSpecial;
        if (root->numberOfSpecial <= 0) root->EnableMake();
    }
    DropMoveHandlers(*root);
    leave();
    markedForDestroy = true;
    engine::Destroy(&gameObject());
}

void GemScript::DropMoveHandlers(InGameManager& root) {
    DisarmBomb(root);
    const auto drop = [this](void (GemScript::*handler)()) {
        while (InGameManager::EndOfMoveRocket.Contains(this, handler))
            InGameManager::EndOfMoveRocket.Unsubscribe(this, handler);
    };
    drop(&GemScript::KrajPotezaRocket);
    drop(&GemScript::KrajPotezaChameleon);
    drop(&GemScript::JumpOnNext);
}
