#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frontend/LineBreakUnits.h"

namespace {

struct UnitCase {
    const char* text;
    bool wholeWords;
    std::vector<std::string> units;
};

class LineBreakUnitsOf : public ::testing::TestWithParam<UnitCase> {};

TEST_P(LineBreakUnitsOf, BreaksBetweenCharactersButNotBeforeAClosingMark) {
    const UnitCase& c = GetParam();
    EXPECT_EQ(LineBreakUnits::Of(c.text, c.wholeWords), c.units);
}

INSTANTIATE_TEST_SUITE_P(Cases, LineBreakUnitsOf,
                         ::testing::Values(
                             // a full stop, a comma, "!" and "?" stay with the character before them
                             UnitCase{"\u3042\u3002\u3044\u3001\u3046\uff01\u3048\uff1f",
                                      false,
                                      {"\u3042\u3002", "\u3044\u3001", "\u3046\uff01", "\u3048\uff1f"}},
                             // a closing bracket and a small kana too; an opening bracket starts a piece
                             UnitCase{"\u300c\u3042\u300d\u30c3", false, {"\u300c", "\u3042\u300d\u30c3"}},
                             // Latin letters one by one, or as one word
                             UnitCase{"ab\u3042", false, {"a", "b", "\u3042"}},
                             UnitCase{"ab1\u3042", true, {"ab1", "\u3042"}},
                             // a line break is a piece of its own, and a mark after it does not join what came before
                             UnitCase{"\u3042\n\u3002", false, {"\u3042", "\n", "\u3002"}},
                             // a blank is a piece; a mark at the very start has nothing to join
                             UnitCase{"\u3002 a", false, {"\u3002", " ", "a"}}));

}  // namespace
