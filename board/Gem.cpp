/*
 * Converts a piece's type and colour to and from letters and numbers, and answers the board's
 * questions about how a piece behaves. Letters are looked up in three tables, each with a default
 * for an unknown key, while ConvertToChar goes back through a switch. The constructors and
 * SetValue store numbers by a plain cast, so a value may lie outside its enumeration, and ToString
 * and VratiBoju have an answer for that case. The behaviour queries depend on the type alone,
 * never on the colour.
 */
#include "board/Gem.h"

#include <unordered_map>

#include "engine/Log.h"

namespace {

using Type = GemTypeEnum;
using Collect = CollectTypeEnum;

// Built on the first call and shared afterwards; the string_view keys point to literals, which
// last as long as the program. The digits 4 to 9 all read as Jumper, just like "J", and the digit
// itself is not kept.
const std::unordered_map<std::string_view, GemTypeEnum>& CellLetters() {
    static const std::unordered_map<std::string_view, GemTypeEnum> letters = {
        {"R", Type::Regular},
        {"V", Type::SpecialVertical},
        {"H", Type::SpecialHorizontal},
        {"B", Type::Bomb},
        {"F", Type::Frozen},
        {"S", Type::SpecialSuper},
        {"C", Type::Contagious},
        {"1", Type::Stone},
        {"2", Type::Stone2},
        {"3", Type::Stone3},
        {"M", Type::DeadMoveThrough},
        {"D", Type::Dead},
        {"A", Type::DropDown},
        {"Y", Type::MagicBreaker},
        {"N", Type::None},
        {"K", Type::KillerBomb},
        {"U", Type::FrozenKillerBomb},
        {"O", Type::Rocket},
        {"L", Type::Chameleon},
        {"J", Type::Jumper},
        {"4", Type::Jumper},
        {"5", Type::Jumper},
        {"6", Type::Jumper},
        {"7", Type::Jumper},
        {"8", Type::Jumper},
        {"9", Type::Jumper},
    };
    return letters;
}

// Separate from the cell letters because the same letter can differ: "A" is All here but DropDown
// in a cell, and stone is "T" here but "1" there.
const std::unordered_map<std::string_view, CollectTypeEnum>& GoalLetters() {
    static const std::unordered_map<std::string_view, CollectTypeEnum> letters = {
        {"A", Collect::All},
        {"Q", Collect::SpecialVerticalOrSpecialHorizontal},
        {"H", Collect::SpecialHorizontal},
        {"V", Collect::SpecialVertical},
        {"S", Collect::SpecialSuper},
        {"B", Collect::Bomb},
        {"T", Collect::Stone},
    };
    return letters;
}

const std::unordered_map<char, int>& ColourLetters() {
    static const std::unordered_map<char, int> letters = {
        {'R', 0}, {'B', 1}, {'G', 2}, {'Y', 3}, {'O', 4}, {'P', 5}, {'W', 6}, {'L', 7},
    };
    return letters;
}

}  // namespace

Gem::Gem(int gemColor) : gemColor(static_cast<GemColorEnum>(gemColor)) {}

Gem::Gem(int gemColor, int tip)
    : gemType(static_cast<GemTypeEnum>(tip)), gemColor(static_cast<GemColorEnum>(gemColor)) {}

Gem::Gem(int gemColor, std::string_view tip)
    : gemType(ReverseFromToChar(tip)), gemColor(static_cast<GemColorEnum>(gemColor)) {}

Gem::Gem(GemColorEnum c, GemTypeEnum t) : gemType(t), gemColor(c) {}

void Gem::SetValue() {
    gemColor = RandomEnum<GemColorEnum>();
    gemType = RandomEnum<GemTypeEnum>();
}

// Also resets the type, so a special piece becomes a regular one.
void Gem::SetValue(int gemColor) { SetValue(gemColor, GemTypeEnum::Regular); }

void Gem::SetValue(int gemColor, GemTypeEnum gemtype) {
    this->gemColor = static_cast<GemColorEnum>(gemColor);
    gemType = gemtype;
}

GemTypeEnum Gem::ReverseFromToChar(std::string_view type) {
    const auto& letters = CellLetters();
    const auto found = letters.find(type);
    // The whole string has to match, case included: "V" is found, while "v" and "VH" become
    // Regular.
    return found == letters.end() ? GemTypeEnum::Regular : found->second;
}

// Not an exact inverse of ReverseFromToChar: "7" is read as Jumper and written as "J".
std::string Gem::ConvertToChar(GemTypeEnum type) {
    switch (type) {
        case Type::Regular: return "R";
        case Type::SpecialVertical: return "V";
        case Type::SpecialHorizontal: return "H";
        case Type::Bomb: return "B";
        case Type::Frozen: return "F";
        case Type::SpecialSuper: return "S";
        case Type::Contagious: return "C";
        case Type::Stone: return "1";
        case Type::Stone2: return "2";
        case Type::Stone3: return "3";
        case Type::DeadMoveThrough: return "M";
        case Type::Dead: return "D";
        case Type::DropDown: return "A";
        case Type::MagicBreaker: return "Y";
        case Type::KillerBomb: return "K";
        case Type::FrozenKillerBomb: return "U";
        case Type::Rocket: return "O";
        case Type::Chameleon: return "L";
        case Type::Jumper: return "J";
        // The jellies have no cell letter and share "N" with None, so they read back as None.
        // There is no default label, which lets a compiler warn when a new type is not handled; a
        // number outside the enumeration also ends at "N".
        case Type::Jelly:
        case Type::Jelly2:
        case Type::None: break;
    }
    return "N";
}

CollectTypeEnum Gem::ReverseTypeFromToChar(std::string_view type) {
    const auto& letters = GoalLetters();
    const auto found = letters.find(type);
    return found == letters.end() ? CollectTypeEnum::All : found->second;
}

int Gem::ConvertCharColorToNumber(char type) {
    const auto& letters = ColourLetters();
    const auto found = letters.find(type);
    // An unknown letter gives 0, the same as 'R'.
    return found == letters.end() ? 0 : found->second;
}

// Only the upper end is limited: with count 8, index 7 is kept, while 8 is logged and becomes 7.
int Gem::ClampEnumIndex(int index, int count) {
    if (index < count) return index;
    engine::Log::Write("RandomEnum: index ", index, " is past the ", count, " values; the last one is used");
    return count - 1;
}

GemTint Gem::VratiBoju() const {
    switch (gemColor) {
        case GemColorEnum::Red: return {0.8f, 0.2f, 0.2f, 1};
        case GemColorEnum::Blue: return {0.2f, 0.2f, 0.8f, 1};
        case GemColorEnum::Green: return {0.2f, 0.8f, 0.2f, 1};
        case GemColorEnum::Yellow: return {0.9f, 0.9f, 0.1f, 1};
        case GemColorEnum::Orange: return {1, 0.5f, 0, 1};
        case GemColorEnum::Pink: return {1, 0, 1, 1};
        case GemColorEnum::White:
        case GemColorEnum::Black: return {1, 0, 0, 1};
    }
    // Reached only by a number that is no named colour.
    return {1, 1, 1, 1};
}

std::string Gem::ToString() const {
    // A number without a name is written as the number.
    const auto name = [](auto value) {
        // The leading :: is needed because the member ToString hides the free function of that
        // name.
        const std::string_view text = ::ToString(value);
        return text.empty() ? std::to_string(static_cast<int32_t>(value)) : std::string(text);
    };
    return "Boja Gema: " + name(gemColor) + "\nTip Gema: " + name(gemType);
}

bool Gem::CanBeTurnedIntoSpecial() const { return gemType == Type::Regular || gemType == Type::Chameleon; }

// DeadMoveThrough can drop although IsDead() holds for it; only Dead stays in place.
bool Gem::CanDrop() const { return !IsStone() && gemType != Type::Dead; }

// A type not listed counts as destroyable, so a new indestructible type has to be added here.
// Stones are destroyable even though they cannot drop.
bool Gem::Destroyable() const {
    switch (gemType) {
        case Type::Frozen:
        case Type::DeadMoveThrough:
        case Type::Dead:
        case Type::DropDown:
        case Type::FrozenKillerBomb: return false;
        default: return true;
    }
}

bool Gem::IsStone() const { return gemType == Type::Stone || gemType == Type::Stone2 || gemType == Type::Stone3; }

// Wider than IsStone(): a Contagious piece counts here, yet CanDrop() lets it fall.
bool Gem::IsLikeStone() const { return IsStone() || gemType == Type::Dead || gemType == Type::Contagious; }

bool Gem::IsSpecialMinor() const {
    return gemType == Type::SpecialVertical || gemType == Type::SpecialHorizontal || gemType == Type::Bomb;
}

// Holds for SpecialSuper alone, so it never overlaps IsSpecialMinor(); code that means any of the
// four has to ask both.
bool Gem::IsSpecial() const { return gemType == Type::SpecialSuper; }

bool Gem::IsDead() const { return gemType == Type::DeadMoveThrough || gemType == Type::Dead; }
