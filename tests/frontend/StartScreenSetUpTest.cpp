/*
 * Checks the state in which the start screen leaves the game once it has loaded: which objects
 * outlive a scene change, what it takes from the saved preferences, and how it adapts to device
 * memory, screen size and language. Preferences, device values and replaced assets must be in
 * place before Load, because the set-up reads them then. Tests that load several times reset the
 * world in between, and also put back any setting that outlives it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Animator.h"
#include "engine/AudioSource.h"
#include "engine/Camera.h"
#include "engine/Log.h"
#include "engine/Renderer.h"
#include "engine/SpriteRenderer.h"
#include "engine/TextMesh.h"
#include "engine/Transform.h"
#include "tests/frontend/StartSceneFixture.h"

namespace {

using engine::GameObject;
using engine::PrefsStore;

class StartScreenSetUp : public StartSceneFixture {};

// These objects are carried across scene loads. A set-up that did not look for the existing ones
// would add another copy on each return to the start screen.
constexpr const char* kKeptObjects[] = {"KestrovaCMS",      "LifeManager",  "LanguageManager",
                                        "AnalyticsManager", "SoundManager", "Intro 1"};

TEST_F(StartScreenSetUp, ColdStartMakesEachKeptObjectOnceAndAReturnFromTheMapMakesNone) {
    ASSERT_NE(Load(), nullptr);
    Run("", 2);
    for (const char* name : kKeptObjects) {
        EXPECT_EQ(CountNamed(name), 1) << name;
        GameObject* object = GameObject::Find(name);
        ASSERT_NE(object, nullptr) << name;
        EXPECT_TRUE(object->keepAcrossScenes()) << name;
    }
    EXPECT_EQ(StartScreenScript::previousLevel, "Intro");

    // Two round trips are made, so copies that pile up with each visit would show as well.
    // LoadScene is given two frames to take effect, and index 0 is the start scene, Intro.
    for (int visit = 0; visit < 2; ++visit) {
        engine::SceneManager::LoadScene("MAPA scena");
        Run("", 2);
        engine::SceneManager::LoadScene(0);
        Run("", 2);
        ASSERT_EQ(engine::SceneManager::ActiveSceneName(), "Intro");
    }
    for (const char* name : kKeptObjects) EXPECT_EQ(CountNamed(name), 1) << name;
    // The timer sits inside the lives display, so a second one would betray a duplicated display
    // even under another name.
    EXPECT_EQ(CountNamed("lifeTimer"), 1);
    // The host hears of the start once for the whole run, not once for each visit to the screen.
    EXPECT_EQ(HostCount("startAction|Start"), 1);
    auto* curtain = GameObject::Find("Intro 1")->GetComponent<engine::Animator>();
    ASSERT_NE(curtain, nullptr);
    EXPECT_TRUE(curtain->GetCurrentAnimatorStateInfo(0).IsName("Intro izlaz"));
}

// The start screen makes its lives display from the wide template (a copy here that marks itself),
// and the version it logs is the one the program prints.
TEST_F(StartScreenSetUp, LivesComeFromTheWideTemplateAndTheLoggedVersionIsTheProgramsOwn) {
    // The replacement has an extra child that serves only as a mark. Finding it under the lives
    // display proves which template was used, although the object itself is named LifeManager.
    WriteAsset("templates/LifeManagerAndroidWide.xml",
               R"(<template><object name="LifeManagerAndroidWide"><LifeManager/><NotificationManager/>)"
               R"(<object name="wide mark"/><object name="lifes"><TextMesh/></object>)"
               R"(<object name="lifeTimer"><TextMesh/></object></object></template>)");
    engine::Log::Clear();
    ASSERT_NE(Load(), nullptr);
    Run("", 2);
    GameObject* lives = GameObject::Find("LifeManager");
    ASSERT_NE(lives, nullptr);
    EXPECT_NE(lives->transform().Find("wide mark"), nullptr);
    // The literals are joined at compile time, so GEMFALL_VERSION must be a string literal. It
    // must also not begin with 1.0.0, or the next check would contradict this one.
    EXPECT_TRUE(engine::Log::Contains("StartScreenScript: version " GEMFALL_VERSION));
    EXPECT_FALSE(engine::Log::Contains("version 1.0.0"));
}

TEST_F(StartScreenSetUp, SmallDevicesDropTwoTextureLevelsAndTheFrameRateIsSixty) {
    // The limit lies between the first two cases: 649 drops two texture levels, while 650 keeps
    // full size.
    const struct {
        int memory;
        int limit;
    } cases[] = {{649, 2}, {650, 0}, {4096, 0}};
    for (const auto& c : cases) {
        engine::World::Current().Reset();
        engine::SystemInfo::systemMemorySize = c.memory;
        // This setting outlives the world reset. Without clearing it, the 650 case would start
        // with the 2 left by the 649 case.
        engine::QualitySettings::masterTextureLimit = 0;
        ASSERT_NE(Load(), nullptr);
        EXPECT_EQ(engine::QualitySettings::masterTextureLimit, c.limit) << c.memory;
        EXPECT_EQ(engine::Application::targetFrameRate, 60);
    }
}

TEST_F(StartScreenSetUp, SavedSwitchesOffShowTheirOffFacesAndKeepTheMusicSilent) {
    PrefsStore::SetInt("soundOn", 0);
    PrefsStore::SetInt("musicOn", 0);
    ASSERT_NE(Load(), nullptr);
    Run("", 2);
    EXPECT_EQ(GameObject::Find("ButtonSound")->GetComponent<engine::SpriteRenderer>()->sprite, "button_off");
    EXPECT_EQ(GameObject::Find("ButtonMusic")->GetComponent<engine::SpriteRenderer>()->sprite, "button_off");
    EXPECT_FALSE(GameObject::Find("musicIntro")->GetComponent<engine::AudioSource>()->isPlaying());
}

TEST_F(StartScreenSetUp, TheStoryIsHiddenTheOverlayClearAndTheCornersPinned) {
    ASSERT_NE(Load(), nullptr);
    Run("", 1);
    EXPECT_EQ(GameObject::Find("Prica"), nullptr);
    // The overlay is still in the scene but fully transparent, and its alpha is read from the
    // shared material.
    EXPECT_EQ(GameObject::Find("Quad")->GetComponent<engine::Renderer>()->sharedMaterial()->color.a, 0);
    const engine::Camera* camera = engine::Camera::main();
    const float h = camera->orthographicSize, a = camera->aspect();
    // Half the view is h high and aspect times h wide, so the left holder lies on the left edge
    // and the right holder on the bottom edge of a view centred on the origin.
    EXPECT_FLOAT_EQ(PositionOf("ButtonsBotomLeftHolder").x, -a * h);
    EXPECT_FLOAT_EQ(PositionOf("ButtonsBotomRightHolder").y, -h);
    // The ratio is pixels per world unit: 1280 pixels of screen height over a view 2 * h units
    // high.
    EXPECT_FLOAT_EQ(Screen()->aspectRatio, 1280.0f / (2 * h));
}

// Every text the set-up fills lies inside the box of its collider, in every script of the game.
TEST_F(StartScreenSetUp, TextsOfTheSavedLanguageTakeItsFontAndFitTheirBoxes) {
    const struct {
        const char* language;
        const char* font;
    } cases[] = {{"_en", "DejaVuSans"}, {"_ar", "Fallback"}, {"_jp", "Fallback"}, {"_kor", "Korean"}};
    const char* fitted[] = {"fortumoBuyText",   "PayByMobiletext", "restoreText", "serverProgresText",
                            "localProgresText", "progresText",     "dailyText"};
    for (const auto& c : cases) {
        engine::World::Current().Reset();
        PrefsStore::DeleteAll();
        ASSERT_NE(Load(c.language), nullptr);
        Run("", 1);
        EXPECT_EQ(LanguageManager::chosenLanguage, c.language);
        // The flag's sprite name is the word flag followed by the language code, so _jp gives
        // flag_jp.
        EXPECT_EQ(GameObject::Find("ButtonLanguage")->GetComponent<engine::SpriteRenderer>()->sprite,
                  std::string("flag") + c.language);
        for (const char* name : fitted) {
            GameObject* object = GameObject::Find(name);
            ASSERT_NE(object, nullptr) << name;
            const auto* text = object->GetComponent<engine::TextMesh>();
            EXPECT_EQ(text->font, c.font) << c.language << " " << name;
            EXPECT_FALSE(text->text.empty()) << c.language << " " << name;
            const engine::Bounds box = object->GetComponent<engine::BoxCollider>()->bounds();
            const engine::Bounds drawn = text->bounds();
            // Only the sizes are compared, not the positions, with a small allowance for rounding.
            EXPECT_LE(drawn.size.x, box.size.x + 1e-3f) << c.language << " " << name;
            EXPECT_LE(drawn.size.y, box.size.y + 1e-3f) << c.language << " " << name;
        }
        EXPECT_EQ(GameObject::Find("dailyText")->GetComponent<engine::TextMesh>()->text,
                  LanguageManager::dailyRewardText);
    }
}

TEST_F(StartScreenSetUp, AnUnknownSavedLanguageKeepsTheSceneFlagAndEnglishTexts) {
    ASSERT_NE(Load("_xx"), nullptr);
    Run("", 1);
    EXPECT_EQ(LogCount("no flag for the language \"_xx\""), 1);
    EXPECT_EQ(GameObject::Find("ButtonLanguage")->GetComponent<engine::SpriteRenderer>()->sprite, "flag_en");
    EXPECT_EQ(GameObject::Find("dailyText")->GetComponent<engine::TextMesh>()->text, "Daily Reward!");
    // Any saved language counts as a choice already made, even an unknown one, so the list does
    // not open as it does on a first run.
    EXPECT_FALSE(Screen()->languageActive);
}

}  // namespace
