#pragma once

#include <algorithm>
#include <string>
#include <string_view>

#include "board/CollectTypeEnum.h"
#include "board/GemColorEnum.h"
#include "board/GemTypeEnum.h"
#include "engine/Random.h"

// RGBA tint of a piece's particle effects.
struct GemTint {
    float r = 1, g = 1, b = 1, a = 1;
    friend bool operator==(GemTint, GemTint) = default;
};

// What one board piece is: its kind and its colour. Owned by the piece that holds it; board
// code that changes a piece in place writes these fields.
class Gem {
public:
    GemTypeEnum gemType = GemTypeEnum::Regular;
    GemColorEnum gemColor = GemColorEnum::Red;

    Gem() = default;
    explicit Gem(int gemColor);
    Gem(int gemColor, int tip);
    // The kind from its board-cell letter; an empty text is Regular.
    Gem(int gemColor, std::string_view tip);
    Gem(GemColorEnum c, GemTypeEnum t);

    GemTypeEnum GemType() const { return gemType; }
    void GemType(GemTypeEnum value) { gemType = value; }
    GemColorEnum GemColor() const { return gemColor; }
    void GemColor(GemColorEnum value) { gemColor = value; }

    // A random colour and a random kind, any of the 22.
    void SetValue();
    void SetValue(int gemColor);
    void SetValue(int gemColor, GemTypeEnum gemtype);

    // Board-cell letter to kind; anything but one known letter is Regular.
    static GemTypeEnum ReverseFromToChar(std::string_view type);
    // Kind to board-cell letter; kinds without a letter give "N".
    static std::string ConvertToChar(GemTypeEnum type);
    // Collect-goal letter to collect kind; anything but one known letter is All.
    static CollectTypeEnum ReverseTypeFromToChar(std::string_view type);
    // Colour letter of tutorial tables to colour number; an unknown letter is Red (0).
    static int ConvertCharColorToNumber(char type);

    // Any value of T, drawn uniformly.
    template <typename T>
    static T RandomEnum() {
        return RandomEnum<T>(0, ValueCount(T{}));
    }

    // The value at an index drawn from [max(minRange, 0), min(maxRange, count)).
    template <typename T>
    static T RandomEnum(int minRange, int maxRange) {
        const int count = ValueCount(T{});
        const int index = engine::Random::Range(std::max(minRange, 0), std::min(maxRange, count));
        return static_cast<T>(ClampEnumIndex(index, count));
    }

    GemTint VratiBoju() const;

    // Match rule of the chain scan: same dealt colour, and neither piece of a kind that never
    // joins a chain. A colour bomb matches nothing. Inline with the kind tests below: the board
    // scans ask them for every cell they pass.
    friend bool operator==(const Gem& a, const Gem& b) {
        return !NeverMatches(a.gemType) && !NeverMatches(b.gemType) && !Colourless(a.gemColor) &&
               !Colourless(b.gemColor) && a.gemColor == b.gemColor;
    }
    bool Equals(const Gem& other) const { return *this == other; }

    // "Boja Gema: <colour>\nTip Gema: <kind>".
    std::string ToString() const;

    bool CanBeContagious() const {
        switch (gemType) {
            case GemTypeEnum::Regular:
            case GemTypeEnum::SpecialVertical:
            case GemTypeEnum::SpecialHorizontal:
            case GemTypeEnum::Bomb:
            case GemTypeEnum::SpecialSuper:
            case GemTypeEnum::Chameleon: return true;
            default: return false;
        }
    }
    bool CanBeTurnedIntoSpecial() const;
    bool CanDrop() const;
    bool Destroyable() const;
    // Every kind the spread can reach is also one the player can swap.
    bool Movable() const {
        switch (gemType) {
            case GemTypeEnum::DropDown:
            case GemTypeEnum::MagicBreaker:
            case GemTypeEnum::KillerBomb:
            case GemTypeEnum::Rocket:
            case GemTypeEnum::Jumper: return true;
            default: return CanBeContagious();
        }
    }
    bool IsStone() const;
    bool IsLikeStone() const;
    bool IsSpecialMinor() const;
    bool IsSpecial() const;
    bool IsDead() const;

private:
    // Kinds that never join a chain, whatever their colour.
    static bool NeverMatches(GemTypeEnum type) {
        switch (type) {
            case GemTypeEnum::Contagious:
            case GemTypeEnum::Stone:
            case GemTypeEnum::Stone2:
            case GemTypeEnum::Stone3:
            case GemTypeEnum::DeadMoveThrough:
            case GemTypeEnum::Dead:
            case GemTypeEnum::MagicBreaker:
            case GemTypeEnum::Jumper: return true;
            default: return false;
        }
    }
    static bool Colourless(GemColorEnum colour) {
        return colour == GemColorEnum::Black || colour == GemColorEnum::White;
    }
    // An empty range past the last value would index beyond the list: logged, last value used.
    static int ClampEnumIndex(int index, int count);
};

// A striped piece, a bomb or a colour bomb.
inline bool IsAnySpecial(const Gem& gem) { return gem.IsSpecial() || gem.IsSpecialMinor(); }
