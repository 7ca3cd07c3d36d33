/*
 * Loads the map once per language and checks which font its texts end up with. Each case pairs a
 * saved language code with the font expected.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/GameObject.h"
#include "engine/PrefsStore.h"
#include "engine/TextMesh.h"
#include "frontend/Extensions.h"
#include "frontend/LanguageManager.h"
#include "tests/worldmap/MapFixture.h"

namespace {

struct FontCase {
    const char* language;
    const char* font;  // of the map's listed texts; "" leaves the scene's
};

class MapFonts : public MapFixture, public testing::WithParamInterface<FontCase> {
protected:
    void TearDown() override {
        // The language is a static, so without this the last case's choice would carry over into
        // later tests.
        LanguageManager::chosenLanguage = "_en";
        MapFixture::TearDown();
    }
    static std::string FontOf(const std::string& objectName) {
        auto* mesh = Extensions::Find<engine::TextMesh>(objectName);
        // A missing text yields a marker no font is called, so the comparison fails and names the
        // object.
        return mesh ? mesh->font : "<no " + objectName + ">";
    }
};

// The map gives its texts the font of the chosen language's script, and the video buttons' texts
// the font of "No, Tnx!".
TEST_P(MapFonts, TheMapsTextsTakeTheFontOfTheChosenLanguage) {
    const FontCase& c = GetParam();
    // Saved before the manager is made and the map loaded, so that both start with this language.
    engine::PrefsStore::SetString("choosenLanguage", c.language);
    if (!engine::GameObject::Find("LanguageManager")) engine::Instantiate("LanguageManager");
    ASSERT_NE(LoadMap(), nullptr);
    const std::string sceneFont = "DejaVuSans-Bold";
    // An empty font in the case means the scene's own: "_en" expects "DejaVuSans-Bold", "_kor"
    // expects "Korean".
    const std::string font = *c.font ? c.font : sceneFont;
    for (const char* text : {"PousedLife", "RestartLife", "Goal", "Goal2", "TypeOfGame", "TypeOfGame2", "moreAppsText",
                             "zakljucanText", "josZvezdiceText", "coinNeeded2", "coinNeeded11", "getLifeText",
                             "NoTnxText", "WatchVideoText", "WatchVideoLongText"})
        EXPECT_EQ(FontOf(text), font) << text;
}

// The last argument names the cases, skipping the leading underscore: "_kor" runs as "kor". The
// codes must stay distinct, as GoogleTest refuses duplicate case names.
INSTANTIATE_TEST_SUITE_P(Languages, MapFonts,
                         testing::Values(FontCase{"_en", ""}, FontCase{"_jp", "Fallback"}, FontCase{"_ar", "Fallback"},
                                         FontCase{"_kor", "Korean"}, FontCase{"_alien", "Alien"}),
                         [](const auto& info) { return std::string(info.param.language + 1); });

}  // namespace
