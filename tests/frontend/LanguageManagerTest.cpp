/*
 * Checks the static texts of LanguageManager: which positions a language file fills, what a short,
 * broken, missing or overlong file leaves behind, how Arabic is shaped and which font goes with a
 * language. Because the texts are static and outlive a test, the fixture saves them, points
 * resource lookup at its own folder and puts everything back at the end. The file tests typically
 * mark the fields with a known word, load a file by its suffix and compare field by field. The
 * fixture texts carry their own position, as in "forty 39", so a wrong value also tells where it
 * was read.
 */
#include "frontend/LanguageManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/FontCatalog.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/PrefsStore.h"
#include "engine/Resources.h"
#include "engine/sdl/BidiLine.h"
#include "frontend/RightToLeftText.h"
#include "tests/support/EngineFixture.h"

namespace {

using LM = LanguageManager;

// Every text the refresh may change, saved and put back so that no other test sees these fixtures.
class LanguageManagerTest : public EngineFixture {
protected:
    // Positions for which LoadedText gives null have no field and are skipped, so saved_ is
    // packed: its index counts fields, not positions. TearDown relies on walking the positions in
    // the same order.
    void SetUp() override {
        EngineFixture::SetUp();
        for (size_t position = 0; position < LM::kLoadedPositions; ++position)
            if (std::string* field = LM::LoadedText(position)) saved_.push_back(*field);
        savedLanguage_ = LM::chosenLanguage;
        engine::Resources::SetSearchPaths({std::string(GEMFALL_FIXTURE_DIR) + "/lang"});
    }
    // The index next moves on only when a field exists, which keeps it in step with the packed
    // saved_. Advancing it on every position would put texts back into the wrong fields after the
    // first gap.
    void TearDown() override {
        size_t next = 0;
        for (size_t position = 0; position < LM::kLoadedPositions; ++position)
            if (std::string* field = LM::LoadedText(position)) *field = saved_[next++];
        LM::chosenLanguage = savedLanguage_;
        engine::Resources::SetSearchPaths({engine::Resources::ShippedFolder()});
        // A language saved by one test would otherwise be picked up by the next LanguageManager
        // that is set up, and the test that expects English by default would fail.
        engine::PrefsStore::DeleteKey("choosenLanguage");
        EngineFixture::TearDown();
    }
    // Marks every loadable text, so that a test sees which ones a refresh filled.
    static void MarkAll(const std::string& mark) {
        for (size_t position = 0; position < LM::kLoadedPositions; ++position)
            if (std::string* field = LM::LoadedText(position)) *field = mark;
    }
    // RefreshTexts takes no argument and reads the language from chosenLanguage, so the suffix has
    // to be stored first. The result is false when the file is missing, does not parse or has too
    // few texts.
    static bool Load(const std::string& suffix) {
        LM::chosenLanguage = suffix;
        return LM::RefreshTexts();
    }

private:
    // One entry for each position that has a field, in ascending order of position.
    std::vector<std::string> saved_;
    std::string savedLanguage_;
};

std::string Repeat(std::string_view text, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += text;
    return out;
}

// A file with the given number of texts, each made of the word and its position. For {"_t40",
// "forty", 40}, position 39 must read "forty 39" and position 40 must still hold the mark.
struct LengthCase {
    const char* suffix;
    const char* word;
    size_t elements;
};

class LanguageFileLength : public LanguageManagerTest, public ::testing::WithParamInterface<LengthCase> {};

TEST_P(LanguageFileLength, FillsThePositionsTheFileHasAndKeepsTheRest) {
    const LengthCase& file = GetParam();
    MarkAll("kept");
    ASSERT_TRUE(Load(file.suffix));
    auto from = [&](size_t position) { return std::string(file.word) + " " + std::to_string(position); };
    // Named fields at the edges of the blocks, so a shifted position table shows.
    const std::vector<std::pair<size_t, const std::string*>> edges = {{0, &LM::fullHpText},
                                                                      {39, &LM::GJJellyText},
                                                                      {40, &LM::ScoreInlineText},
                                                                      {59, &LM::continueLongTimeText},
                                                                      {60, &LM::continueLongBombText},
                                                                      {89, &LM::digTimeText},
                                                                      {91, &LM::digTutText},
                                                                      {92, &LM::playText},
                                                                      {93, &LM::worldText}};
    // These fields are reached by name, not through LoadedText. The loop below asks LoadedText for
    // the field, so if loading stores through the same table, a table shifted as a whole would
    // still agree with itself there and show only here.
    for (const auto& [position, field] : edges)
        EXPECT_EQ(*field, position < file.elements ? from(position) : "kept") << "position " << position;
    for (size_t position = 0; position < LM::kLoadedPositions; ++position) {
        if (const std::string* field = LM::LoadedText(position)) {
            EXPECT_EQ(*field, position < file.elements ? from(position) : "kept") << "position " << position;
        }
    }
}

// The sizes end at the edges listed in the test: 40 stops after position 39, 60 after 59, 91
// leaves digTutText at position 91 unfilled, and 94 reaches worldText at 93.
INSTANTIATE_TEST_SUITE_P(LanguageManager, LanguageFileLength,
                         ::testing::Values(LengthCase{"_t40", "forty", 40}, LengthCase{"_t60", "sixty", 60},
                                           LengthCase{"_t91", "ninety-one", 91},
                                           LengthCase{"_t94", "ninety-four", 94}));

// Skipping position 90 must not move what follows: digTutText gets the text at 91, not the one at
// 90.
TEST_F(LanguageManagerTest, FullFileSkipsPosition90AndJoinsTextUntrimmed) {
    MarkAll("kept");
    ASSERT_TRUE(Load("_full"));
    EXPECT_EQ(LM::digTimeText, "full 89");
    EXPECT_EQ(LM::digTutText, "full 91");
    // Nested markup, an entity and CDATA are joined; the blanks around them stay; a comment is no text.
    EXPECT_EQ(LM::moreAppsText, "  Tap here & <now> ");
    // The marked-up text before these counts as a single position, however many nodes it is made
    // of; otherwise the texts here would be shifted.
    EXPECT_EQ(LM::commingSoonText, "full 2");
    EXPECT_EQ(LM::notCakeText, "full 3");
    // Looks through all the loadable fields, so the skipped text is caught wherever it might have
    // landed.
    for (size_t position = 0; position < LM::kLoadedPositions; ++position) {
        if (const std::string* field = LM::LoadedText(position)) {
            EXPECT_NE(*field, "never read");
        }
    }
    // These two are neither left at "kept" by MarkAll nor given a "full" text, so their wording
    // does not come from the language file.
    EXPECT_EQ(LM::loopText, "You got stuck in infinite loop!");
    EXPECT_EQ(LM::andText, "&");
}

// Loading does not clear the fields first. The second file ends at position 59, so from 60 on the
// texts of the first language remain.
TEST_F(LanguageManagerTest, SwitchingToAShorterFileKeepsThePreviousLanguageFromItsEnd) {
    ASSERT_TRUE(Load("_full"));
    ASSERT_TRUE(Load("_t60"));
    EXPECT_EQ(LM::continueLongTimeText, "sixty 59");
    EXPECT_EQ(LM::continueLongBombText, "full 60");
    EXPECT_EQ(LM::digTutText, "full 91");
}

// The logged text is only a part of the expected log line, enough to tell the kinds of failure
// apart.
struct FailureCase {
    const char* suffix;
    const char* logged;
};

class LanguageFileFailure : public LanguageManagerTest, public ::testing::WithParamInterface<FailureCase> {};

// Positions 39 and 40 are checked because the 39 texts of the short file end at position 38.
// Earlier fields are left out here, since a short file may already have changed them.
TEST_P(LanguageFileFailure, FailsWithALogLineAndKeepsLaterTexts) {
    MarkAll("kept");
    EXPECT_FALSE(Load(GetParam().suffix));
    EXPECT_TRUE(engine::Log::Contains(GetParam().logged));
    EXPECT_EQ(LM::GJJellyText, "kept");
    EXPECT_EQ(LM::ScoreInlineText, "kept");
}

// The last suffix is a path rather than a plain name. It must be reported as missing even though
// the fixtures do have a "_full" language.
INSTANTIATE_TEST_SUITE_P(LanguageManager, LanguageFileFailure,
                         ::testing::Values(FailureCase{"_short", "has only 39 texts"},
                                           FailureCase{"_broken", "does not parse"},
                                           FailureCase{"_none", "Language file missing"},
                                           FailureCase{"_x/../../_full", "Language file missing"}));

TEST_F(LanguageManagerTest, OverlongTextIsCutAtACharacterWithALogLine) {
    ASSERT_TRUE(Load("_long"));
    // 1000 snowmen of three bytes each: 666 fit in 2000 bytes.
    EXPECT_EQ(LM::notCakeText, Repeat("\u2603", 666));
    // The cut falls on a whole character: 666 times 3 bytes is 1998, while stopping at exactly
    // 2000 would leave two bytes of the 667th snowman. The text after it is still read into its
    // own position.
    EXPECT_TRUE(engine::Log::Contains("Language_long line 6: text 3 holds 3000 bytes, cut to 1998"));
    EXPECT_EQ(LM::myCakeText, "long 4");
}

// A false result does not mean that nothing changed. Texts 0 and 33 are already stored when the
// load fails, and only position 39, which the file lacks, keeps its mark.
TEST_F(LanguageManagerTest, TooShortFileKeepsWhatItStoredBeforeFailing) {
    MarkAll("kept");
    EXPECT_FALSE(Load("_short"));
    EXPECT_EQ(LM::fullHpText, "short 0");
    EXPECT_EQ(LM::destroyJText, "short 33");
    EXPECT_EQ(LM::GJJellyText, "kept");
}

TEST_F(LanguageManagerTest, ArabicTextsAreShapedAndEnglishReloadsUnshaped) {
    ASSERT_TRUE(Load("_ar"));
    // Seen, lam-alef, meem of "salam" in reading order: initial seen, the ligature, meem.
    EXPECT_EQ(LM::fullHpText, "\uFEB3\uFEFC\uFEE1");
    // The expected value comes from Shape itself, so this line shows only that loading applies the
    // shaping. The exact letter forms are pinned by the line above and by the RightToLeftShape
    // cases.
    EXPECT_EQ(LM::GJJellyText, RightToLeftText::Shape("كتب"));
    EXPECT_EQ(LM::andText, "&");
    EXPECT_EQ(LM::loopText, "You got stuck in infinite loop!");
    ASSERT_TRUE(Load("_en"));
    EXPECT_EQ(LM::fullHpText, "english 0");
}

// The logical text is the input; the visual text is what remains after both shaping and display
// ordering. The name becomes part of the test's name, so it must be unique and hold only
// characters that GoogleTest accepts there.
struct ShapeCase {
    const char* name;
    std::string logical;
    std::string visual;
};

class RightToLeftShape : public ::testing::TestWithParam<ShapeCase> {};

// The shaped text keeps its reading order (so that lines break as it is read); the window's line
// order then shows it right to left.
TEST_P(RightToLeftShape, GivesJoinedFormsThatTheWindowShowsInDisplayOrder) {
    const std::string shaped = RightToLeftText::Shape(GetParam().logical);
    std::string displayed;
    // Each line is reordered by itself, so lines keep their sequence while their content is
    // reversed. In "linesStayInOrder" the three shaped letters take 9 bytes, the break is at 9 and
    // the next line starts at 10. On the last line end is npos, and substr limits the oversized
    // count to what is left. An empty text still makes one pass.
    for (size_t from = 0;;) {
        const size_t end = shaped.find('\n', from);
        displayed += engine::BidiLine::DisplayOrder(std::string_view(shaped).substr(from, end - from));
        if (end == std::string::npos) break;
        displayed += '\n';
        from = end + 1;
    }
    EXPECT_EQ(displayed, GetParam().visual);
}

TEST(RightToLeftReading, AShapedSentenceStartsWithItsFirstWord) {
    // "in 30 moves": the shaped text begins with the word "in" (feh initial, yeh final).
    EXPECT_TRUE(RightToLeftText::Shape("في 30 حركة").starts_with("\uFED3\uFEF2 30 "));
}

// "diacriticsDropped" expects the same forms as "joining", so the vowel marks neither appear nor
// interrupt the joining. "brokenUtf8" ends in the first two bytes of a three-byte character, and
// both together become one replacement character.
INSTANTIATE_TEST_SUITE_P(LanguageManager, RightToLeftShape,
                         ::testing::Values(
                             // kaf initial, teh medial, beh final, drawn right to left.
                             ShapeCase{"joining", "كتب", "\uFE90\uFE98\uFEDB"},
                             ShapeCase{"diacriticsDropped", "كَتَبَ", "\uFE90\uFE98\uFEDB"},
                             // Words reversed, the number kept in Western digits and reading order.
                             ShapeCase{"digits", "في 30 حركة", "\uFE94\uFEDB\uFEAE\uFEA3 30 \uFEF2\uFED3"},
                             ShapeCase{"linesStayInOrder", "كتب\nفي", "\uFE90\uFE98\uFEDB\n\uFEF2\uFED3"},
                             ShapeCase{"latinUnchanged", "abc", "abc"},
                             ShapeCase{"brokenUtf8", std::string("a\xE2\x82", 3), "a\uFFFD"}),
                         [](const ::testing::TestParamInfo<ShapeCase>& info) { return info.param.name; });

// The shipped language files: each parses, fills every text, and keeps the placeholders of English.
TEST_F(LanguageManagerTest, ShippedLanguageFilesFillEveryText) {
    engine::Resources::SetSearchPaths({engine::Resources::ShippedFolder()});
    // English is loaded first because its texts are the reference for the placeholder counts. The
    // list is packed like saved_, without entries for positions that have no field.
    ASSERT_TRUE(Load("_en"));
    std::vector<std::string> english;
    for (size_t position = 0; position < LM::kLoadedPositions; ++position)
        if (const std::string* field = LM::LoadedText(position)) english.push_back(*field);

    const std::filesystem::path folder = std::filesystem::path(engine::Resources::ShippedFolder()) / "xmls/inGameText";
    std::vector<std::string> suffixes;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string stem = entry.path().stem().string();
        // Only the word "Language" is cut off: "Language_en" gives "_en", since a suffix includes
        // its underscore.
        if (stem.rfind("Language_", 0) == 0) suffixes.push_back(stem.substr(std::string("Language").size()));
    }
    // Without a lower bound, an empty folder would let the loop below pass without checking
    // anything.
    EXPECT_GE(suffixes.size(), 7u);
    for (const std::string& suffix : suffixes) {
        // Since loading keeps old texts, a gap in this file would otherwise show the previous
        // language and go unnoticed. Emptied fields make it fail the check below.
        MarkAll("");
        ASSERT_TRUE(Load(suffix)) << suffix;
        size_t next = 0;
        for (size_t position = 0; position < LM::kLoadedPositions; ++position) {
            const std::string* field = LM::LoadedText(position);
            if (!field) continue;
            const std::string& reference = english[next++];
            EXPECT_FALSE(field->empty()) << suffix << " position " << position;
            // Only the number of each placeholder has to match, not its place, so a translation
            // may reorder its sentence.
            for (char placeholder : {'#', '$'})
                EXPECT_EQ(std::count(field->begin(), field->end(), placeholder),
                          std::count(reference.begin(), reference.end(), placeholder))
                    << suffix << " position " << position << ": " << *field;
        }
    }
}

TEST_F(LanguageManagerTest, SetUpReadsTheSavedLanguageNamesAndKeepsItsObject) {
    engine::PrefsStore::SetString("choosenLanguage", "_t40");
    MarkAll("kept");
    engine::GameObject* object = engine::GameObject::Create("LanguageManager(Clone)");
    // The set-up runs within AddComponent: the results are checked with no frame in between, so
    // the saved language must be in the store before this line.
    object->AddComponent<LanguageManager>();
    EXPECT_EQ(LM::chosenLanguage, "_t40");
    EXPECT_EQ(object->name(), "LanguageManager");
    EXPECT_TRUE(object->keepAcrossScenes());
    EXPECT_EQ(LM::fullHpText, "forty 0");
    EXPECT_EQ(engine::GameObject::Find("LanguageManager"), object);
}

TEST_F(LanguageManagerTest, SetUpWithoutSavedLanguageUsesEnglish) {
    // Starting from another language shows that the set-up really assigns "_en" and does not just
    // leave an earlier value. The default is used without being saved.
    LM::chosenLanguage = "_t60";
    engine::GameObject::Create("LanguageManager")->AddComponent<LanguageManager>();
    EXPECT_EQ(LM::chosenLanguage, "_en");
    EXPECT_EQ(LM::fullHpText, "english 0");
    EXPECT_FALSE(engine::PrefsStore::HasKey("choosenLanguage"));
}

// The font is a pointer to member because the fonts are fields of each LanguageManager object,
// unlike the static texts.
struct FontCase {
    const char* language;
    std::string LanguageManager::*font;
};

class LanguageFont : public LanguageManagerTest, public ::testing::WithParamInterface<FontCase> {};

TEST_P(LanguageFont, FollowsTheLanguageLists) {
    auto* manager = engine::GameObject::Create("LanguageManager")->AddComponent<LanguageManager>();
    // Must come after AddComponent, whose set-up overwrites chosenLanguage. The addresses are
    // compared, so the right field has to be returned even if two fonts had the same name.
    LM::chosenLanguage = GetParam().language;
    EXPECT_EQ(&manager->ChosenFont(), &(manager->*GetParam().font));
}

INSTANTIATE_TEST_SUITE_P(
    LanguageManager, LanguageFont,
    ::testing::Values(FontCase{"_rus", &LanguageManager::fallBackFont},
                      FontCase{"_tur", &LanguageManager::fallBackFont}, FontCase{"_ar", &LanguageManager::fallBackFont},
                      FontCase{"_ru", &LanguageManager::fallBackFont}, FontCase{"_kor", &LanguageManager::koreanFont},
                      FontCase{"_alien", &LanguageManager::ludFont}, FontCase{"_en", &LanguageManager::regularFont},
                      FontCase{"_de", &LanguageManager::regularFont}));

TEST(LanguageManagerFonts, EveryFontOfTheStoreIsNamedInTheFontTable) {
    engine::Resources::SetSearchPaths({engine::Resources::ShippedFolder()});
    engine::Log::Clear();
    engine::FontCatalog::Current().Reload();
    // A plain object, never attached to a GameObject, is enough to read the default font names.
    LanguageManager store;
    for (const std::string* font : {&store.regularFont, &store.fallBackFont, &store.koreanFont, &store.ludFont}) {
        const engine::FontDef& found = engine::FontCatalog::Current().Resolve(*font);
        // Resolve returns a reference, so an unknown name cannot show as null; comparing the names
        // reveals a different font given in its place.
        EXPECT_EQ(found.name, *font);
        EXPECT_FALSE(found.faces.empty()) << *font;
    }
    EXPECT_FALSE(engine::Log::Contains("font"));
}

}  // namespace
