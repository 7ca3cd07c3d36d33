/*
 * Checks how text becomes numbers and pieces: the integer and decimal readers, trimming, splitting
 * and replacing. The two reader tests go through a table in which nullopt stands for a refused
 * text, and print the quoted text when a row fails. The string helpers are checked one call at a
 * time, down to their edges: empty text, nothing left, an empty piece.
 */
#include "engine/TextParse.h"

#include <gtest/gtest.h>

#include <climits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

using engine::ParseInt;

TEST(TextParse, ParseIntTakesOnlyAWholeNumberWithinItsRange) {
    struct Case {
        const char* text;
        std::optional<int> value;
    };
    const Case cases[] = {
        {"0", 0},
        {"42", 42},
        {"-3", -3},
        {"100", 100},
        {"101", std::nullopt},
        {"-4", std::nullopt},
        {"", std::nullopt},
        {" 5", std::nullopt},
        {"5 ", std::nullopt},
        {"+5", std::nullopt},
        {"5x", std::nullopt},
        {"x5", std::nullopt},
        {"99999999999", std::nullopt},
        {"5\r", std::nullopt},
    };
    // Both bounds belong to the range: -3 and 100 are read, -4 and 101 are refused.
    for (const Case& c : cases) EXPECT_EQ(ParseInt(c.text, -3, 100), c.value) << '"' << c.text << '"';
    // The magnitude 2147483648 does not fit an int, so a reader that took the digits first and
    // negated afterwards would lose this value.
    EXPECT_EQ(ParseInt("-2147483648", INT_MIN, INT_MAX), INT_MIN);
}

// The readers of outside text take a plus, but a plus and a minus together are no number.
TEST(TextParse, SignedReadersTakeOnePlusOrMinusAndNothingAround) {
    struct Case {
        const char* text;
        std::optional<int> whole;
        std::optional<float> decimal;
    };
    // The readers part where the number is no int: 2147483648 is one past INT_MAX but a power of
    // two, which a float holds exactly, while 1e39 is beyond the largest float.
    const Case cases[] = {
        {"7", 7, 7.0f},
        {"+7", 7, 7.0f},
        {"-7", -7, -7.0f},
        {"+-7", std::nullopt, std::nullopt},
        {"-+7", std::nullopt, std::nullopt},
        {"++7", std::nullopt, std::nullopt},
        {"+", std::nullopt, std::nullopt},
        {"", std::nullopt, std::nullopt},
        {" 7", std::nullopt, std::nullopt},
        {"7 ", std::nullopt, std::nullopt},
        {"+ 7", std::nullopt, std::nullopt},
        {"2.5", std::nullopt, 2.5f},
        {"+.5", std::nullopt, 0.5f},
        {"1e3", std::nullopt, 1000.0f},
        {"2147483648", std::nullopt, 2147483648.0f},
        {"1e39", std::nullopt, std::nullopt},
        {"inf", std::nullopt, std::nullopt},
        {"nan", std::nullopt, std::nullopt},
        {"0x10", std::nullopt, std::nullopt},
        {"2,5", std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(engine::ParseSignedInt(c.text), c.whole) << '"' << c.text << '"';
        EXPECT_EQ(engine::ParseSignedDecimal(c.text), c.decimal) << '"' << c.text << '"';
    }
    EXPECT_EQ(engine::ParseSignedInt("-2147483648"), INT_MIN);
    EXPECT_EQ(engine::ParseSignedInt("+2147483647"), INT_MAX);
}

TEST(TextParse, TrimTakesOnlyTheGivenCharactersFromTheEnds) {
    EXPECT_EQ(engine::Trim(" \t a b \r\n"), "a b");
    EXPECT_EQ(engine::Trim(" \t\r\n"), "");
    EXPECT_EQ(engine::Trim(""), "");
    // Vertical tab and form feed are white space to the C library only.
    EXPECT_EQ(engine::Trim("\v5\f"), "\v5\f");
    EXPECT_EQ(engine::Trim("\v 5\f ", engine::kWhiteSpace), "5");
    EXPECT_EQ(engine::TrimStart(" \v5 ", engine::kWhiteSpace), "5 ");
    EXPECT_EQ(engine::TrimStart("   "), "");
}

TEST(TextParse, SplitKeepsEveryPieceIncludingEmptyOnes) {
    // There is one piece more than there are separators, so an empty text gives one empty piece
    // and not an empty list.
    EXPECT_EQ(engine::Split("a|b||c", '|'), (std::vector<std::string>{"a", "b", "", "c"}));
    EXPECT_EQ(engine::Split("a|", '|'), (std::vector<std::string>{"a", ""}));
    EXPECT_EQ(engine::Split("abc", '|'), (std::vector<std::string>{"abc"}));
    EXPECT_EQ(engine::Split("", '|'), (std::vector<std::string>{""}));
    // Held in a variable because views of a temporary would dangle; the last piece starts at
    // offset 5.
    const std::string text = "a|b||c";
    const std::vector<std::string_view> views = engine::SplitViews(text, '|');
    EXPECT_EQ(views, (std::vector<std::string_view>{"a", "b", "", "c"}));
    // The views point into the text split.
    EXPECT_EQ(views[3].data(), text.data() + 5);
}

TEST(TextParse, ReplaceAllDoesNotRescanWhatItWrote) {
    EXPECT_EQ(engine::ReplaceAll("a\\nb\\nc", "\\n", "\n"), "a\nb\nc");
    // Each of the two letters becomes two; searching the written text again would find an "a"
    // forever.
    EXPECT_EQ(engine::ReplaceAll("aa", "a", "aa"), "aaaa");
    EXPECT_EQ(engine::ReplaceAll("abc", "", "x"), "abc");
    EXPECT_EQ(engine::ReplaceAll("", "a", "b"), "");
}

}  // namespace
