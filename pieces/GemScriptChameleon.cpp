// The chameleon: it sits out the settled move in which it appeared, then takes a new colour after
// every settled move, one unlikely to stand next to two pieces of that colour.
#include <vector>

#include "engine/Animation.h"
#include "engine/Random.h"
#include "level/InGameManager.h"
#include "pieces/GemScript.h"

using Kind = GemTypeEnum;

namespace {

// Pieces of that colour among the cells one and two steps away along the four axes.
int SameColourAround(const InGameManager& root, int x, int y, GemColorEnum colour) {
    constexpr int kAround[8][2] = {{-1, 0}, {-2, 0}, {1, 0}, {2, 0}, {0, -1}, {0, -2}, {0, 1}, {0, 2}};
    int count = 0;
    for (const auto& [dx, dy] : kAround)
        if (const GemScript* piece = root.PieceAt(x + dx, y + dy); piece && piece->tipLoptice.gemColor == colour)
            ++count;
    return count;
}

}  // namespace

void GemScript::ActivateChameleon() {
    pointValue = 50;
    if (!InGameManager::EndOfMoveRocket.Contains(this, &GemScript::KrajPotezaChameleon))
        InGameManager::EndOfMoveRocket.Subscribe(this, &GemScript::KrajPotezaChameleon);
    chameleonThisTurn = true;
}

void GemScript::KrajPotezaChameleon() {
    if (chameleonThisTurn) {
        chameleonThisTurn = false;
        return;
    }
    if (tipLoptice.gemType != Kind::Chameleon) {
        InGameManager::EndOfMoveRocket.Unsubscribe(this, &GemScript::KrajPotezaChameleon);
        return;
    }
    if (!markedForDestroy) StartRoutine("ChangeColor");
}

GemColorEnum GemScript::ChameleonColour(const InGameManager& root) const {
    const int x = static_cast<int>(polozajUmatrici.x);
    const int y = static_cast<int>(polozajUmatrici.y);
    // Every colour may already stand twice around: then a draw among the least crowded colours,
    // in place of drawing for ever.
    std::vector<int> fewest;
    int least = 0;
    for (int c = 0; c < root.brojRazlBoja; ++c) {
        const int count = SameColourAround(root, x, y, static_cast<GemColorEnum>(c));
        if (fewest.empty() || count < least) {
            fewest.assign(1, c);
            least = count;
        } else if (count == least) {
            fewest.push_back(c);
        }
    }
    if (fewest.empty()) return tipLoptice.gemColor;
    if (least >= 2)
        return static_cast<GemColorEnum>(
            fewest[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(fewest.size())))]);
    for (;;) {
        const auto colour = static_cast<GemColorEnum>(engine::Random::Range(0, root.brojRazlBoja));
        if (SameColourAround(root, x, y, colour) < 2) return colour;
    }
}

engine::Routine GemScript::ChangeColor() {
    co_await engine::NextFrame{};
    InGameManager* root = _root_.get();
    if (!root || markedForDestroy || tipLoptice.gemType != Kind::Chameleon) co_return;
    const GemColorEnum colour = ChameleonColour(*root);
    if (engine::Animation* animation = SpriteAnimation()) {
        if (engine::AnimationState* state = animation->State("chameleoneColor")) state->layer = 1;
        animation->Play("chameleoneColor");
    }
    ShowSprite(SpriteIndex(Kind::Chameleon, static_cast<int>(colour), static_cast<int>(root->Sprites.size())));
    tipLoptice.gemColor = colour;
}
