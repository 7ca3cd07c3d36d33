#include "engine/TextParse.h"

#include <gtest/gtest.h>

#include <climits>
#include <optional>
#include <string>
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
    for (const Case& c : cases) EXPECT_EQ(ParseInt(c.text, -3, 100), c.value) << '"' << c.text << '"';
    EXPECT_EQ(ParseInt("-2147483648", INT_MIN, INT_MAX), INT_MIN);
}

TEST(TextParse, SplitKeepsEveryPieceIncludingEmptyOnes) {
    EXPECT_EQ(engine::Split("a|b||c", '|'), (std::vector<std::string>{"a", "b", "", "c"}));
    EXPECT_EQ(engine::Split("a|", '|'), (std::vector<std::string>{"a", ""}));
    EXPECT_EQ(engine::Split("abc", '|'), (std::vector<std::string>{"abc"}));
    EXPECT_EQ(engine::Split("", '|'), (std::vector<std::string>{""}));
}

TEST(TextParse, ReplaceAllDoesNotRescanWhatItWrote) {
    EXPECT_EQ(engine::ReplaceAll("a\\nb\\nc", "\\n", "\n"), "a\nb\nc");
    EXPECT_EQ(engine::ReplaceAll("aa", "a", "aa"), "aaaa");
    EXPECT_EQ(engine::ReplaceAll("abc", "", "x"), "abc");
    EXPECT_EQ(engine::ReplaceAll("", "a", "b"), "");
}

}  // namespace
