/*
 * Pins down the Gem value, a colour paired with a kind, mostly through tables of inputs and
 * expected results. The tests cover the letter decoders, construction and copying, the match rule
 * behind the comparison operators, the predicates on kinds, clamped random draws, tints and text.
 * Several tables use plain enum numbers and several loops run up to the Count constants, so
 * reordering or inserting an enumerator affects more than one test. Tests that compare sets or
 * sequences of random draws seed the engine's generator first, which makes them repeatable.
 */
#include "board/Gem.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/Log.h"

namespace {

using C = GemColorEnum;
using T = GemTypeEnum;

TEST(GemDecoders, CellLetterToKind) {
    // Decoding has no error result: an unknown letter turns into Regular, so a typo in a level
    // goes unnoticed here. The digits 1 to 3 are stones, 4 to 9 are all jumpers, and 0 is not a
    // kind of its own.
    const std::vector<std::pair<std::string, T>> cases = {
        {"R", T::Regular},
        {"V", T::SpecialVertical},
        {"H", T::SpecialHorizontal},
        {"B", T::Bomb},
        {"F", T::Frozen},
        {"S", T::SpecialSuper},
        {"C", T::Contagious},
        {"1", T::Stone},
        {"2", T::Stone2},
        {"3", T::Stone3},
        {"M", T::DeadMoveThrough},
        {"D", T::Dead},
        {"A", T::DropDown},
        {"Y", T::MagicBreaker},
        {"N", T::None},
        {"K", T::KillerBomb},
        {"U", T::FrozenKillerBomb},
        {"O", T::Rocket},
        {"L", T::Chameleon},
        {"J", T::Jumper},
        {"4", T::Jumper},
        {"5", T::Jumper},
        {"6", T::Jumper},
        {"7", T::Jumper},
        {"8", T::Jumper},
        {"9", T::Jumper},
        // Matched whole and case-sensitively; anything else is a plain piece.
        {"r", T::Regular},
        {"RR", T::Regular},
        {"", T::Regular},
        {"0", T::Regular},
        {"NN", T::Regular},
        {" N", T::Regular},
        {"Z", T::Regular},
        {"j", T::Regular},
    };
    for (const auto& [letter, kind] : cases) {
        EXPECT_EQ(Gem::ReverseFromToChar(letter), kind) << '"' << letter << '"';
    }
}

// Walks every kind by number, so a newly added kind without a letter of its own fails here.
TEST(GemDecoders, KindToLetterInvertsTheCellTable) {
    for (int i = 0; i < GemTypeEnumCount; ++i) {
        const auto kind = static_cast<T>(i);
        const std::string letter = Gem::ConvertToChar(kind);
        ASSERT_EQ(letter.size(), 1u) << ToString(kind);
        // Both jellies share "N" with None, and "N" decodes to None, so a jelly does not survive a
        // round trip through its letter.
        if (kind == T::Jelly || kind == T::Jelly2 || kind == T::None) {
            EXPECT_EQ(letter, "N") << ToString(kind);
        } else {
            EXPECT_EQ(Gem::ReverseFromToChar(letter), kind) << ToString(kind);
        }
    }
    // A jumper is written as "J" even if it was read from a digit, so the digit is lost on the way
    // back.
    EXPECT_EQ(Gem::ConvertToChar(T::Jumper), "J");
    // The kinds are numbered 0 to 21, which makes 22 the first value past the end; values outside
    // on either side fall back to "N".
    EXPECT_EQ(Gem::ConvertToChar(static_cast<T>(22)), "N");
    EXPECT_EQ(Gem::ConvertToChar(static_cast<T>(-1)), "N");
}

TEST(GemDecoders, GoalLetterToCollectKind) {
    using K = CollectTypeEnum;
    // A separate alphabet from the cell table: "A" is All here but DropDown there, and stone is
    // "T" rather than a digit. "F" has no meaning as a goal and, like other unknown letters, gives
    // All.
    const std::vector<std::pair<std::string, K>> cases = {
        {"A", K::All},
        {"Q", K::SpecialVerticalOrSpecialHorizontal},
        {"H", K::SpecialHorizontal},
        {"V", K::SpecialVertical},
        {"S", K::SpecialSuper},
        {"B", K::Bomb},
        {"T", K::Stone},
        {"Z", K::All},
        {"", K::All},
        {"t", K::All},
        {"TT", K::All},
        {"F", K::All},
    };
    for (const auto& [letter, kind] : cases) {
        EXPECT_EQ(Gem::ReverseTypeFromToChar(letter), kind) << '"' << letter << '"';
    }
}

TEST(GemDecoders, ColourLetterToNumber) {
    // The numbers are those of GemColorEnum. An unknown or lower-case letter gives 0, the same as
    // 'R', so the result cannot tell a bad letter from Red.
    const std::vector<std::pair<char, int>> cases = {
        {'R', 0}, {'B', 1}, {'G', 2}, {'Y', 3}, {'O', 4}, {'P', 5}, {'W', 6},
        {'L', 7}, {'Q', 0}, {'r', 0}, {'b', 0}, {'1', 0}, {' ', 0}, {'\0', 0},
    };
    for (const auto& [letter, number] : cases) {
        EXPECT_EQ(Gem::ConvertCharColorToNumber(letter), number) << "'" << letter << "'";
    }
}

TEST(GemCreation, EveryFormSetsKindAndColour) {
    struct Case {
        Gem gem;
        C colour;
        T kind;
    };
    // Number and letter forms go through the same numbering as the enums: Gem(1, 19) is Blue and
    // Rocket, and "U" is decoded as a cell letter. A form without a kind gives Regular.
    const std::vector<Case> cases = {
        {Gem(), C::Red, T::Regular},
        {Gem(3), C::Yellow, T::Regular},
        {Gem(1, 19), C::Blue, T::Rocket},
        {Gem(2, "U"), C::Green, T::FrozenKillerBomb},
        {Gem(2, std::string_view{}), C::Green, T::Regular},
        {Gem(C::Pink, T::Stone3), C::Pink, T::Stone3},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.gem.GemColor(), c.colour) << c.gem.ToString();
        EXPECT_EQ(c.gem.GemType(), c.kind) << c.gem.ToString();
    }
}

TEST(GemCreation, CopyIsIndependent) {
    Gem original(C::Orange, T::Stone2);
    Gem copy(original);
    // GemType and GemColor set the value when given an argument and read it when given none.
    copy.GemType(T::Stone);
    copy.GemColor(C::Black);
    EXPECT_EQ(original.gemType, T::Stone2);
    EXPECT_EQ(original.gemColor, C::Orange);
    EXPECT_EQ(copy.gemType, T::Stone);
    EXPECT_EQ(copy.gemColor, C::Black);
}

TEST(GemCreation, Setters) {
    Gem gem(C::Blue, T::Bomb);
    // The one-argument form also resets the kind: the bomb becomes Regular and does not stay a
    // bomb with a new colour.
    gem.SetValue(4);
    EXPECT_EQ(gem.gemColor, C::Orange);
    EXPECT_EQ(gem.gemType, T::Regular);
    gem.SetValue(5, T::Jelly2);
    EXPECT_EQ(gem.gemColor, C::Pink);
    EXPECT_EQ(gem.gemType, T::Jelly2);

    // The random form reaches every colour and every kind.
    engine::Random::InitState(7);
    std::set<C> colours;
    std::set<T> kinds;
    // With 22 kinds, 2000 draws make missing one practically impossible, and the fixed seed gives
    // the same draws on every run.
    for (int i = 0; i < 2000; ++i) {
        gem.SetValue();
        colours.insert(gem.gemColor);
        kinds.insert(gem.gemType);
    }
    EXPECT_EQ(colours.size(), static_cast<size_t>(GemColorEnumCount));
    EXPECT_EQ(kinds.size(), static_cast<size_t>(GemTypeEnumCount));
}

TEST(GemMatch, Rule) {
    struct Case {
        Gem a, b;
        bool match;
    };
    // Colours must be equal, yet Black does not match even Black. The stones, both dead kinds,
    // Contagious, MagicBreaker and Jumper fail despite equal colours, and Jumper is tried on
    // either side. For SpecialSuper the colour decides: a white one matches nothing here, while a
    // red one matches a red Regular.
    const std::vector<Case> cases = {
        {Gem(C::Red, T::SpecialHorizontal), Gem(C::Red, T::Regular), true},
        {Gem(C::Red, T::Regular), Gem(C::Blue, T::Regular), false},
        {Gem(C::Red, T::Jumper), Gem(C::Red, T::Regular), false},
        {Gem(C::Red, T::Regular), Gem(C::Red, T::Jumper), false},
        {Gem(C::White, T::SpecialSuper), Gem(C::White, T::SpecialSuper), false},
        {Gem(C::Black, T::Regular), Gem(C::Black, T::Regular), false},
        {Gem(C::Black, T::Contagious), Gem(C::Black, T::Contagious), false},
        {Gem(C::Red, T::Regular), Gem(C::Red, T::Regular), true},
        // Kinds that still match a regular piece of their colour.
        {Gem(C::Green, T::SpecialVertical), Gem(C::Green, T::Regular), true},
        {Gem(C::Green, T::Bomb), Gem(C::Green, T::Regular), true},
        {Gem(C::Green, T::Frozen), Gem(C::Green, T::Regular), true},
        {Gem(C::Green, T::KillerBomb), Gem(C::Green, T::Regular), true},
        {Gem(C::Green, T::FrozenKillerBomb), Gem(C::Green, T::Regular), true},
        {Gem(C::Green, T::Rocket), Gem(C::Green, T::Regular), true},
        {Gem(C::Green, T::Chameleon), Gem(C::Green, T::Regular), true},
        {Gem(C::Green, T::DropDown), Gem(C::Green, T::Regular), true},
        // Kinds that never match, even when coloured.
        {Gem(C::Pink, T::Contagious), Gem(C::Pink, T::Regular), false},
        {Gem(C::Pink, T::Stone), Gem(C::Pink, T::Regular), false},
        {Gem(C::Pink, T::Stone2), Gem(C::Pink, T::Regular), false},
        {Gem(C::Pink, T::Stone3), Gem(C::Pink, T::Regular), false},
        {Gem(C::Pink, T::DeadMoveThrough), Gem(C::Pink, T::Regular), false},
        {Gem(C::Pink, T::Dead), Gem(C::Pink, T::Regular), false},
        {Gem(C::Pink, T::MagicBreaker), Gem(C::Pink, T::Regular), false},
        // A colour bomb matches nothing, not even a piece tinted white.
        {Gem(C::White, T::SpecialSuper), Gem(C::White, T::Regular), false},
        {Gem(C::Red, T::SpecialSuper), Gem(C::Red, T::Regular), true},
    };
    for (const auto& c : cases) {
        // This operator is a match rule and not identity: a black Regular is unequal to an exact
        // copy of itself. A search that relies on it, such as std::find, can therefore miss a gem
        // that is present.
        EXPECT_EQ(c.a == c.b, c.match) << c.a.ToString() << " / " << c.b.ToString();
        // Both other forms must agree with ==, so a change to the rule has to reach all three.
        EXPECT_EQ(c.a != c.b, !c.match) << c.a.ToString() << " / " << c.b.ToString();
        EXPECT_EQ(c.a.Equals(c.b), c.match) << c.a.ToString() << " / " << c.b.ToString();
    }
}

TEST(GemPredicates, Table) {
    // One letter per predicate, in the order of the members, for each kind in enumeration order.
    struct Row {
        T kind;
        // Read by position: Stone's "0001011000" sets places 4, 6 and 7, meaning Destroyable,
        // IsStone and IsLikeStone. Dead's "0000001001" sets IsLikeStone and IsDead, so looking
        // like a stone does not imply being destroyable.
        const char* truths;  // CanBeContagious TurnIntoSpecial CanDrop Destroyable Movable
                             // IsStone IsLikeStone IsSpecialMinor IsSpecial IsDead
    };
    const std::vector<Row> rows = {
        {T::Regular, "1111100000"},
        {T::SpecialVertical, "1011100100"},
        {T::SpecialHorizontal, "1011100100"},
        {T::Bomb, "1011100100"},
        {T::Frozen, "0010000000"},
        {T::SpecialSuper, "1011100010"},
        {T::Contagious, "0011001000"},
        {T::Stone, "0001011000"},
        {T::Stone2, "0001011000"},
        {T::Stone3, "0001011000"},
        {T::DeadMoveThrough, "0010000001"},
        {T::Dead, "0000001001"},
        {T::DropDown, "0010100000"},
        {T::Jelly, "0011000000"},
        {T::Jelly2, "0011000000"},
        {T::MagicBreaker, "0011100000"},
        {T::None, "0011000000"},
        {T::KillerBomb, "0011100000"},
        {T::FrozenKillerBomb, "0010000000"},
        {T::Rocket, "0011100000"},
        {T::Chameleon, "1111100000"},
        {T::Jumper, "0011100000"},
    };
    // A kind added to the enum without a row here stops the test before the loop.
    ASSERT_EQ(rows.size(), static_cast<size_t>(GemTypeEnumCount));
    for (const auto& row : rows) {
        // The colour plays no part.
        for (const C colour : {C::Red, C::White, C::Black}) {
            const Gem g(colour, row.kind);
            // The order must follow the legend beside truths; swapping two entries would compare
            // the wrong predicates.
            const std::string got = {
                g.CanBeContagious() ? '1' : '0', g.CanBeTurnedIntoSpecial() ? '1' : '0',
                g.CanDrop() ? '1' : '0',         g.Destroyable() ? '1' : '0',
                g.Movable() ? '1' : '0',         g.IsStone() ? '1' : '0',
                g.IsLikeStone() ? '1' : '0',     g.IsSpecialMinor() ? '1' : '0',
                g.IsSpecial() ? '1' : '0',       g.IsDead() ? '1' : '0',
            };
            EXPECT_EQ(got, row.truths) << ToString(row.kind);
        }
    }
}

template <typename E>
std::set<E> Draws(int minRange, int maxRange, int times) {
    std::set<E> seen;
    // Collecting into a set drops repeats, so the result shows which values can occur and not how
    // often.
    for (int i = 0; i < times; ++i) seen.insert(Gem::RandomEnum<E>(minRange, maxRange));
    return seen;
}

TEST(GemRandomEnum, RangesAreClampedToTheValues) {
    engine::Random::InitState(42);
    const std::set<C> dealt = {C::Red, C::Blue, C::Green, C::Yellow, C::Orange, C::Pink};
    // The upper bound is exclusive: 0 to 6 yields the numbers 0 to 5, Red to Pink, and leaves out
    // White and Black.
    EXPECT_EQ(Draws<C>(0, 6, 1000), dealt);
    EXPECT_EQ(Draws<C>(0, 3, 500), (std::set<C>{C::Red, C::Blue, C::Green}));
    // Both bounds are pulled into the valid range, so -3 to 100 behaves like 0 to 8 and reaches
    // all the colours.
    EXPECT_EQ(Draws<C>(-3, 100, 1000).size(), static_cast<size_t>(GemColorEnumCount));
    EXPECT_EQ(Draws<C>(6, 8, 200), (std::set<C>{C::White, C::Black}));
    EXPECT_EQ(Draws<T>(0, GemTypeEnumCount, 3000).size(), static_cast<size_t>(GemTypeEnumCount));
    // The start stays at 17 and the end is cut back, which leaves the last two collect kinds, 17
    // and 18.
    EXPECT_EQ(Draws<CollectTypeEnum>(17, 50, 200),
              (std::set<CollectTypeEnum>{CollectTypeEnum::KillerBomb, CollectTypeEnum::Rocket}));
}

TEST(GemRandomEnum, EmptyRangesStayInsideTheValues) {
    // Echo is off while messages are expected, and the log is emptied so that the later Contains
    // checks see just this test's output.
    engine::Log::SetEcho(false);
    engine::Log::Clear();
    EXPECT_EQ(Gem::RandomEnum<C>(0, 0), C::Red);
    // An empty or reversed range returns its lower bound, here number 4, which is Orange, and logs
    // nothing.
    EXPECT_EQ(Gem::RandomEnum<C>(4, 2), C::Orange);
    EXPECT_FALSE(engine::Log::Contains("RandomEnum"));
    // A range that starts past the last value would index beyond the list.
    EXPECT_EQ(Gem::RandomEnum<C>(10, 20), C::Black);
    // A start past the end yields the last value, number 21 for kinds, and leaves a message in the
    // log.
    EXPECT_EQ(Gem::RandomEnum<T>(30, 40), T::Jumper);
    EXPECT_TRUE(engine::Log::Contains("RandomEnum"));
    // Switched back on because the setting is global and would otherwise silence the tests that
    // follow.
    engine::Log::SetEcho(true);
}

TEST(GemRandomEnum, SameSeedSameDraws) {
    const auto draw = [] {
        // Seeding inside the lambda restarts the sequence on each call; seeding once outside would
        // make the second run continue where the first one stopped.
        engine::Random::InitState(99);
        std::vector<C> out;
        out.reserve(20);
        for (int i = 0; i < 20; ++i) out.push_back(Gem::RandomEnum<C>(0, 5));
        return out;
    };
    EXPECT_EQ(draw(), draw());
}

TEST(GemColourTint, Table) {
    struct Case {
        int colour;
        GemTint tint;
    };
    // White and Black, numbers 6 and 7, both give pure red, so the tint cannot tell them apart.
    // Numbers outside the enum, here 8 and -1, give plain white.
    const std::vector<Case> cases = {
        {0, {0.8f, 0.2f, 0.2f, 1}}, {1, {0.2f, 0.2f, 0.8f, 1}}, {2, {0.2f, 0.8f, 0.2f, 1}}, {3, {0.9f, 0.9f, 0.1f, 1}},
        {4, {1, 0.5f, 0, 1}},       {5, {1, 0, 1, 1}},          {6, {1, 0, 0, 1}},          {7, {1, 0, 0, 1}},
        {8, {1, 1, 1, 1}},          {-1, {1, 1, 1, 1}},
    };
    for (const auto& c : cases) {
        const GemTint got = Gem(c.colour).VratiBoju();
        EXPECT_EQ(got, c.tint) << "colour " << c.colour << ": " << got.r << ' ' << got.g << ' ' << got.b;
    }
    // The kind does not change the tint: a SpecialSuper gets the same red as any other White gem.
    EXPECT_EQ(Gem(C::White, T::SpecialSuper).VratiBoju(), (GemTint{1, 0, 0, 1}));
}

TEST(GemText, ToString) {
    EXPECT_EQ(Gem().ToString(), "Boja Gema: Red\nTip Gema: Regular");
    EXPECT_EQ(Gem(C::White, T::SpecialSuper).ToString(), "Boja Gema: White\nTip Gema: SpecialSuper");
    EXPECT_EQ(Gem(C::Black, T::FrozenKillerBomb).ToString(), "Boja Gema: Black\nTip Gema: FrozenKillerBomb");
    // Out-of-range values are printed as numbers, which keeps a broken gem readable in a failure
    // message.
    EXPECT_EQ(Gem(9, 30).ToString(), "Boja Gema: 9\nTip Gema: 30");
}

TEST(GemText, EnumNames) {
    // Goal counting compares these names as text, so each must be spelled exactly.
    EXPECT_EQ(ToString(C::Pink), "Pink");
    EXPECT_EQ(ToString(T::DeadMoveThrough), "DeadMoveThrough");
    EXPECT_EQ(ToString(T::Jumper), "Jumper");
    // The free function returns an empty text for an unknown value, unlike Gem's own ToString,
    // which falls back to the number.
    EXPECT_EQ(ToString(static_cast<T>(GemTypeEnumCount)), "");
    EXPECT_EQ(ToString(CollectTypeEnum::SpecialVerticalOrSpecialHorizontal), "SpecialVerticalOrSpecialHorizontal");
    EXPECT_EQ(ToString(CollectTypeEnum::Rocket), "Rocket");
    EXPECT_EQ(ToString(static_cast<CollectTypeEnum>(-1)), "");
    // Every collect kind but All and the two-stripe entry is also a piece kind of the same name.
    for (int i = 2; i < CollectTypeEnumCount; ++i) {
        const std::string_view name = ToString(static_cast<CollectTypeEnum>(i));
        bool found = false;
        // Compared by name because the two enums number their kinds differently; renaming a kind
        // in one of them alone would fail here.
        for (int k = 0; k < GemTypeEnumCount; ++k) found = found || ToString(static_cast<T>(k)) == name;
        EXPECT_TRUE(found) << name;
    }
}

}  // namespace
