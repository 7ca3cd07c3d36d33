/*
 * Runs the shipped game in each language and compares the texts in its objects dump with those in
 * that language's XML file. The tables pair an object's path with a LanguageManager field, and the
 * fixture traces the field back to its element in the file. Both sides lose blanks and line breaks
 * before they are compared. One test starts each screen directly, the other taps its way from the
 * start screen to a level, so texts set on a scene change are covered too.
 */
#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <string>
#include <string_view>
#include <vector>

#include "engine/TextParse.h"
#include "frontend/LanguageManager.h"
#include "frontend/RightToLeftText.h"
#include "frontend/XmlTextContent.h"
#include "tests/support/ShippedGame.h"

namespace {

using LM = LanguageManager;

// A text object of a screen and the text of the language files it shows.
struct LanguageText {
    const char* object;  // a path's end, as the objects dump names it
    // Only the address counts: FileText looks for the position that loads into this field, so the
    // string's value in the test process does not matter.
    const std::string* text;
};

const LanguageText kStartTexts[] = {
    {"lifeTimer", &LM::fullHpText},
    {"dailyText", &LM::dailyRewardText},
    {"serverProgresText", &LM::severText},
    {"localProgresText", &LM::flocalText},
    {"progresText", &LM::progresText},
    {"facebookText", &LM::facebookText},
    {"ButtonFBLoginText3", &LM::facebookLoginText},
    {"ButtonFBLoginText4", &LM::facebookLoginText},
    {"ButtonPlayText", &LM::playText},
};
const LanguageText kMapTexts[] = {
    {"lifeTimer", &LM::fullHpText},
    {"PousedLife", &LM::outOfLivesText},
    {"RestartLife", &LM::nextLifeText},
    {"moreAppsText", &LM::moreAppsText},
    {"zakljucanText", &LM::lockedPlanetText},
    {"josZvezdiceText", &LM::moreStarsText},
    {"coinNeeded2", &LM::buyText},
    {"getLifeText", &LM::getLifeText},
    {"NoTnxText", &LM::notHvalaText},
    {"WatchVideoText", &LM::watchVideoText},
    {"WatchVideoLongText", &LM::watchVideoLongText},
    {"ButtonPlayText", &LM::playText},
    {"HighScoreLabel", &LM::highScoreText},
};
// Entries with a parent in the path narrow the match, since Named takes the first object whose
// path has the given ending.
const LanguageText kLevelTexts[] = {
    {"Poused", &LM::pausedText},
    {"Interfejs Gameplay_Kraj win/RestartP", &LM::restartText},
    {"Interfejs Gameplay_Kraj win/MenuP", &LM::menuText},
    {"Interfejs Gameplay_Kraj win/NextP", &LM::nextText},
    {"Interfejs Gameplay_Kraj fail/RestartR", &LM::restartText},
    {"MISHION resultP", &LM::levelPassedText},
    {"MISHION resultF", &LM::levelFailedText},
    {"ContinueText", &LM::continueText},
    {"endText", &LM::endGameText},
    {"killText", &LM::killPowerText},
    {"rateText", &LM::doYouLikeText},
    {"HighScoreFailLabel", &LM::highScoreText},
    {"HighScorePassLabel", &LM::highScoreText},
};

// Every shipped language, each a shard of its own.
const char* const kLanguages[] = {"_en", "_de", "_es", "_srb", "_ar", "_jp", "_kor", "_zh"};

class ShownLanguage : public ShippedGame, public testing::WithParamInterface<const char*> {
protected:
    void SetUp() override {
        ShippedGame::SetUp();
        const std::string path =
            std::string(GEMFALL_ASSET_DIR) + "/" + std::string(LM::kLanguageFilePrefix) + GetParam() + ".xml";
        ASSERT_TRUE(file.load_file(path.c_str())) << path;
        // Only element nodes are kept, so that an index here equals a loaded position; any other
        // kind of node would shift all texts after it.
        for (pugi::xml_node child : file.document_element().children())
            if (child.type() == pugi::node_element) elements.push_back(child);
        savedSettings = std::string("choosenLanguage=string:") + GetParam() + "\n";
    }

    // The file's text for a field, as the game holds it (Arabic shaped).
    std::string FileText(const std::string* field) const {
        // Maps the field back to its place in the file by comparing addresses. The loop stops at
        // the shorter of the two lists, so a file with too few elements ends in the failure below
        // instead of a read past the end.
        for (size_t position = 0; position < LM::kLoadedPositions && position < elements.size(); ++position)
            if (LM::LoadedText(position) == field) {
                const std::string text = XmlTextContent::Of(elements[position]);
                return std::string_view(GetParam()) == "_ar" ? RightToLeftText::Shape(text) : text;
            }
        ADD_FAILURE() << "no text in the file for this field";
        return {};
    }

    // Line breaks and blanks apart: the fitter breaks lines where it must.
    static std::string Letters(std::string_view text) {
        std::string letters;
        for (size_t at = 0; at < text.size(); ++at) {
            // The dump writes a line break as a backslash and an n. This step skips the backslash
            // and the loop's own increment skips the n, so a\nb c becomes abc.
            if (text.compare(at, 2, "\\n") == 0) {
                ++at;
                continue;
            }
            if (text[at] != ' ') letters += text[at];
        }
        return letters;
    }

    // The dump's line of the object whose path ends in `name`, shown or not.
    static const Line* Named(const std::vector<Line>& lines, std::string_view name) {
        // The slash put before the name makes it match whole path parts: "endText" fits
        // "x/endText" but not "x/LegendText". The result points into `lines`, which must outlive
        // it.
        for (const Line& line : lines)
            if (line.path == name || line.path.ends_with("/" + std::string(name))) return &line;
        return nullptr;
    }

    template <size_t N>
    void ExpectTexts(const std::vector<Line>& lines, const LanguageText (&shown)[N], const char* where) {
        for (const LanguageText& expected : shown) {
            const Line* line = Named(lines, expected.object);
            // A missing object ends this helper, leaving the rest of the table unchecked, but the
            // calling test goes on.
            ASSERT_NE(line, nullptr) << where << ": no " << expected.object;
            EXPECT_EQ(Letters(line->text), Letters(FileText(expected.text))) << where << ": " << expected.object;
        }
    }

    // The nodes in `elements` are handles into this document, so it has to live as long as they
    // do.
    pugi::xml_document file;
    std::vector<pugi::xml_node> elements;
};

TEST_P(ShownLanguage, EveryScreenStartedColdShowsTheSavedLanguage) {
    ExpectTexts(ObjectsAt(60), kStartTexts, "start screen");

    // The arguments hold for later runs until they are replaced, as happens below for the level.
    arguments = "--scene \"MAPA scena\"";
    const std::string mapRun = RunTo(60, {"objects", "looks"});
    const std::vector<Line> map = Objects(Block(mapRun, "objects", 60));
    // The lives display made by the map takes the language's font, or its letters are not drawn.
    const std::string language = GetParam();
    // The first set is asked first, so a language in both would get "Fallback"; one in neither
    // gets "DejaVuSans".
    const std::string font = LM::badLanguages.find(language) != std::string::npos    ? "Fallback"
                             : LM::badLanguages2.find(language) != std::string::npos ? "Korean"
                                                                                     : "DejaVuSans";
    EXPECT_NE(Block(mapRun, "looks", 60).find("/lifeTimer font=" + font + " "), std::string::npos) << font;
    ExpectTexts(map, kMapTexts, "map");
    const Line* planet = Named(map, "Mapa Svetovi_3/imeSveta");
    ASSERT_NE(planet, nullptr);
    // The file's text has # where the number goes, so for Mapa Svetovi_3 a text like "World #" is
    // expected as "World 3".
    EXPECT_EQ(Letters(planet->text), Letters(engine::ReplaceAll(FileText(&LM::worldText), "#", "3")));

    arguments = "--scene GameScene --world 1 --level 7";
    const std::string level = RunTo(120, {"objects", "looks"});
    ExpectTexts(Objects(Block(level, "objects", 120)), kLevelTexts, "level");
    // The win panel's three buttons read as one row: one size for their words.
    const std::string looks = Block(level, "looks", 120);
    std::vector<std::string> sizes;
    for (const char* button : {"RestartP", "MenuP", "NextP"}) {
        const size_t at = looks.find("/" + std::string(button) + " font=");
        ASSERT_NE(at, std::string::npos) << button;
        // " size=" is six characters long, so adding 6 lands on the value, which runs up to the
        // next comma. The sizes are compared as text.
        const size_t size = looks.find(" size=", at) + 6;
        sizes.push_back(looks.substr(size, looks.find(',', size) - size));
    }
    EXPECT_EQ(sizes[0], sizes[1]) << "Restart and Menu";
    EXPECT_EQ(sizes[0], sizes[2]) << "Restart and Next";
}

TEST_P(ShownLanguage, EveryScreenReachedByTheRoadShowsTheSavedLanguage) {
    // Levels 1 to 6 are saved with three stars and level 7 with none, which is the progress the
    // tap on Nivoi/nivo7 relies on.
    for (int level = 1; level <= 6; ++level) savedSettings += "world1star" + std::to_string(level) + "=int:3\n";
    savedSettings += "world1star7=int:0\n";
    // Each tap returns a frame from which the next wait is counted: 300 frames for the map, 120
    // after the planet and after the level, 250 before the level's texts are read. Buttons are
    // located in a dump taken one frame before the tap.
    int64_t frame = TapOn("ButtonPlay", 100);
    frame += 300;
    const std::vector<Line> map = ObjectsAt(frame);
    ExpectTexts(map, kMapTexts, "map");
    frame = TapOn(map, "Mapa Svetovi_1", frame + 1);
    frame += 120;
    frame = TapOn(ObjectsAt(frame), "Nivoi/nivo7", frame + 1);
    frame += 120;
    frame = TapOn(ObjectsAt(frame), "ButtonPlay", frame + 1);
    frame += 250;
    ExpectTexts(ObjectsAt(frame), kLevelTexts, "level");
}

// Drops the leading underscore, so "_en" gives a test name ending in "en".
INSTANTIATE_TEST_SUITE_P(Languages, ShownLanguage, testing::ValuesIn(kLanguages),
                         [](const auto& info) { return std::string(info.param).substr(1); });

}  // namespace
