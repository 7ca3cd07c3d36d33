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
#include "pieces/PieceGlides.h"

using engine::Vector3;

namespace {

constexpr float kOutSpeed = 25;
constexpr float kBackSpeed = 20;
constexpr float kRiseSpeed = 10;
// A glide's first step comes in the next frame.
constexpr float kNextFrame = -1;
constexpr Vector3 kSavedPoint{4, 13, 0};

// Pieces leave row by row from the bottom, and within a row from column 4 outwards.
float OutDelay(engine::Vector2 cell) { return cell.y / 20 + std::fabs(4 - cell.x) / 40; }

Vector3 CellPoint(engine::Vector2 cell, float z) { return {cell.x, cell.y, z}; }

}  // namespace

void GemScript::MoveOut() {
    InGameManager::brojLopticaKojeSeKrecu.push_back(this);
    PieceGlides::Start(*this,
                       {pozitionOutside, kOutSpeed, OutDelay(targetPolozajUmatrici), false, PieceGlides::End::Stay});
}

void GemScript::MoveBack() {
    PieceGlides::Start(
        *this, {CellPoint(targetPolozajUmatrici, 0), kBackSpeed, kNextFrame, false, PieceGlides::End::LeaveMovingList});
}

void GemScript::MoveOutRestart() {
    PieceGlides::Start(*this,
                       {pozitionOutside, kOutSpeed, OutDelay(targetPolozajUmatrici), true, PieceGlides::End::Destroy});
}

void GemScript::MoveBackRestart() {
    const bool jellyLayer = tipLoptice.gemType == GemTypeEnum::Jelly || tipLoptice.gemType == GemTypeEnum::Jelly2;
    // A rebuilt piece moves until it lands: the board takes no swap while pieces still fly in.
    const bool piece = !jellyLayer;
    if (piece) InGameManager::brojLopticaKojeSeKrecu.push_back(this);
    PieceGlides::Start(*this, {CellPoint(targetPolozajUmatrici, jellyLayer ? 0.1f : 0.0f), kBackSpeed, kNextFrame,
                               false, piece ? PieceGlides::End::LeaveMovingList : PieceGlides::End::Stay});
}

void GemScript::MoveFieldUp() { StartRoutine("AnimateOneUp", AnimateOneUp()); }

void GemScript::Saved() {
    PieceGlides::Start(*this, {kSavedPoint, kOutSpeed, kNextFrame, false, PieceGlides::End::Stay});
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
    if (tipLoptice.gemType == GemTypeEnum::SpecialSuper) root->ColourBombLeft();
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
