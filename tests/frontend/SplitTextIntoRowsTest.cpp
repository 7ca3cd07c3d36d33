#include <gtest/gtest.h>

#include <string>

#include "frontend/LanguageManager.h"
#include "level/GameRunState.h"

namespace {

struct RowCase {
    const char* language;
    const char* text;
    int limit;
    const char* rows;
};

class SplitTextIntoRows : public ::testing::TestWithParam<RowCase> {
protected:
    void TearDown() override { GameRunState::Reset(); }
};

TEST_P(SplitTextIntoRows, WrapsAsTheRowRuleSays) {
    const RowCase& c = GetParam();
    LanguageManager::chosenLanguage = c.language;
    EXPECT_EQ(LanguageManager::SplitTextIntoRows(c.text, c.limit), c.rows);
}

INSTANTIATE_TEST_SUITE_P(Cases, SplitTextIntoRows,
                         ::testing::Values(RowCase{"_en", "one two three", 8, "one two \nthree "},
                                           // shorter than the limit: line feeds become spaces, nothing else changes
                                           RowCase{"_en", "a\nb", 8, "a b"},
                                           // a word as long as the limit stands alone
                                           RowCase{"_en", "hi extraordinary yo", 8, "hi \nextraordinary \nyo "},
                                           // with no room at all every word is a row
                                           RowCase{"_en", "ab cd", 0, "ab \ncd "},
                                           // every character is a word, joined without spaces
                                           RowCase{"_jp", "\xE3\x81\x82\xE3\x81\x84\xE3\x81\x86\xE3\x81\x88", 3,
                                                   "\xE3\x81\x82\xE3\x81\x84\n\xE3\x81\x86\xE3\x81\x88"},
                                           // but a word of Latin letters stays whole
                                           RowCase{"_zh", "abcde", 3, "abcde"},
                                           // and no row begins with a full stop or a comma
                                           RowCase{"_jp", "\u3042\u3044\u3002\u3046\u3001\u3048", 3,
                                                   "\u3042\n\u3044\u3002\n\u3046\u3001\n\u3048"}));

TEST(LanguageManagerStrings, ReverseStringReversesCharactersNotBytes) {
    EXPECT_EQ(LanguageManager::ReverseString("abc"), "cba");
    EXPECT_EQ(LanguageManager::ReverseString("a\xC3\xA9"), "\xC3\xA9"
                                                           "a");
    EXPECT_EQ(LanguageManager::SplitInHalf("kept whole"), "kept whole");
}

}  // namespace
