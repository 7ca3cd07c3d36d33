/*
 * Drives the start screen with scripted taps, drags and back keys, and checks what reaches the
 * screen flags, the saved preferences, the log and the host. LanguageList covers a first run,
 * where the language list slides in, and cases without a game server. StartButtons starts a local
 * server and waits until Play is accepted before its tests begin. Popups are judged by position: x
 * 0 is on the screen and x 12 is parked beside it. Event frames come from Later, so successive Run
 * calls within a test follow on from one another.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "engine/Animation.h"
#include "engine/Animator.h"
#include "engine/AudioSource.h"
#include "engine/ParticleSystem.h"
#include "engine/SpriteCatalog.h"
#include "engine/SpriteRenderer.h"
#include "engine/TextMesh.h"
#include "services/CoinManager.h"
#include "services/CoinPacks.h"
#include "services/ServerManager.h"
#include "tests/frontend/StartSceneFixture.h"
#include "tests/support/GameServer.h"

namespace {

using engine::GameObject;
using engine::PrefsStore;

class LanguageList : public StartSceneFixture {};

// The list slides in 1.7 s (102 frames) after a first start and is in place 0.4 s later.
constexpr int kListIn = 140;

TEST_F(LanguageList, AFirstRunOpensTheListAndAFlagChoosesTheLanguageAtOnce) {
    ASSERT_NE(Load(""), nullptr);
    // At frame 90 the list already counts as active, yet it is still parked at x 12, because its
    // slide starts at frame 102.
    Run("", 90);
    EXPECT_TRUE(Screen()->languageActive);
    EXPECT_FLOAT_EQ(PositionOf("Languages_0").x, 12);
    Run("", kListIn - 90);
    EXPECT_FLOAT_EQ(PositionOf("Languages_0").x, 0);

    Run(TapOn("_jp", Later()), 40);
    EXPECT_FALSE(Screen()->languageActive);
    EXPECT_EQ(PrefsStore::GetString("choosenLanguage"), "_jp");
    EXPECT_EQ(LanguageManager::chosenLanguage, "_jp");
    EXPECT_EQ(GameObject::Find("ButtonLanguage")->GetComponent<engine::SpriteRenderer>()->sprite, "flag_jp");
    const auto* login = GameObject::Find("facebookText")->GetComponent<engine::TextMesh>();
    std::string shown = login->text;
    // The label may be broken over several lines to fit, so the breaks are taken out before it is
    // compared with the language's own string.
    std::erase(shown, '\n');
    EXPECT_EQ(shown, LanguageManager::facebookText);
    EXPECT_EQ(login->font, "Fallback");
    EXPECT_EQ(GameObject::Find("lifeTimer")->GetComponent<engine::TextMesh>()->text, LanguageManager::fullHpText);
    EXPECT_FLOAT_EQ(PositionOf("Languages_0").x, 12);
    // Choosing a language also stamps the daily reward and schedules its notification, in the
    // language just chosen and exactly once.
    EXPECT_EQ(PrefsStore::GetString("LastDailyRewards-1"),
              NotificationManager::StampText(NotificationManager::serverNow));
    EXPECT_EQ(HostCount("SendNotification|" + LanguageManager::dailyRewardText + "|86460|1112332"), 1);
}

// A press on a flag that moves 40 pixels or less still chooses it; 41 pixels make it a scroll.
TEST_F(LanguageList, APressThatTurnsIntoADragChoosesNothing) {
    // Both sides of the limit are tried, because the drag test is strict: 40 pixels is still a tap
    // and 41 is not.
    const struct {
        float pixels;
        bool chosen;
    } cases[] = {{40, true}, {41, false}};
    for (const auto& c : cases) {
        engine::World::Current().Reset();
        // The 40 pixel case saves a language. Without this wipe the 41 pixel case would find the
        // key and its check would fail.
        PrefsStore::DeleteAll();
        ASSERT_NE(Load(""), nullptr);
        Run("", kListIn);
        const engine::Vector3 flag = PositionOf("_en");
        // aspectRatio holds pixels per world unit, so dividing by it turns the pixel distance into
        // the world units that the input script takes.
        const float moved = flag.y + c.pixels / Screen()->aspectRatio;
        const auto at = [](int64_t frame) { return "at " + std::to_string(frame); };
        // The finger moves away and is released back on the flag. The 41 pixel case is therefore
        // refused for the distance travelled during the press, not for where it ended.
        Run(at(Later()) + " press " + std::to_string(flag.x) + " " + std::to_string(flag.y) + "\n" + at(Later(2)) +
                " press " + std::to_string(flag.x) + " " + std::to_string(moved) + "\n" + at(Later(3)) + " release " +
                std::to_string(flag.x) + " " + std::to_string(flag.y) + "\n",
            10);
        EXPECT_EQ(PrefsStore::HasKey("choosenLanguage"), c.chosen) << c.pixels;
        EXPECT_EQ(Screen()->languageActive, !c.chosen) << c.pixels;
    }
}

TEST_F(LanguageList, ScrollingPastTheTopBouncesBack) {
    ASSERT_NE(Load(""), nullptr);
    Run("", kListIn);
    StartScreenScript* screen = Screen();
    screen->languageHolder->transform().SetPosition({0, 22.95f, 0});
    // The list is placed past its top with a force that would carry it on. One frame must replace
    // the force by 0.1, bring the list back by 0.1 from 22.95 to 22.85, and damp the force by 0.92
    // to 0.092.
    screen->forceY = -0.5f;
    Run("", 1);
    EXPECT_FLOAT_EQ(screen->forceY, 0.1f * 0.92f);
    EXPECT_NEAR(screen->languageHolder->transform().position().y, 22.85f, 1e-4f);
}

// The list's backdrop is a solid face over everything its flags and names stand on: nothing of the
// screen behind (the title, Play, Log In) shows between them.
TEST_F(LanguageList, ItsBackdropIsSolidUnderEveryFlagAndName) {
    ASSERT_NE(Load(""), nullptr);
    Run("", kListIn);
    const auto* backdrop = Named("Languages_0/Languages pozadina")->GetComponent<engine::SpriteRenderer>();
    ASSERT_NE(backdrop, nullptr);
    const engine::SpriteDef* face = backdrop->spriteDef();
    ASSERT_NE(face, nullptr);
    // The drawn opacity is the product of the sprite fill, the renderer colour and the material
    // colour, so one see-through factor is enough to fail the check.
    const float tint = backdrop->color.a * backdrop->sharedMaterials().front()->color.a;
    EXPECT_FLOAT_EQ(face->fill.a * tint, 1) << face->name;
    // The second fill matters only when the face is drawn as a gradient.
    if (face->gradient != engine::SpriteGradient::None) {
        EXPECT_FLOAT_EQ(face->fill2.a * tint, 1) << face->name;
    }
    const engine::Bounds under = backdrop->bounds();
    int checked = 0;
    for (const engine::Renderer* shown : Named("Languages_0")->GetComponentsInChildren<engine::Renderer>()) {
        // The backdrop is among the renderers found under the list and is not tested against
        // itself.
        if (shown == backdrop) continue;
        const engine::Bounds box = shown->bounds();
        EXPECT_TRUE(under.Contains2D(box.min()) && under.Contains2D(box.max())) << shown->gameObject().name();
        ++checked;
    }
    // The count keeps the loop from passing on an empty or shortened list. It has to change when a
    // flag or name is added or removed.
    EXPECT_EQ(checked, 16);
}

// The back key before the list has slid in closes it for good: it does not slide in later over the
// screen, where nothing could use it.
TEST_F(LanguageList, TheBackKeyBeforeTheListIsInKeepsItClosed) {
    ASSERT_NE(Load(""), nullptr);
    // The key comes at frame 30, well before the slide starts at frame 102. Running on to frame
    // 200 leaves time for a late slide to show itself.
    Run("at 30 key back\n", 200);
    EXPECT_FALSE(Screen()->languageActive);
    EXPECT_FLOAT_EQ(PositionOf("Languages_0").x, 12);
    EXPECT_TRUE(PrefsStore::HasKey("LastDailyRewards-1"));
    // The first closing stamps the daily reward. Opening the list again and backing out must
    // neither renew the stamp nor schedule a second notification.
    const std::string stamp = PrefsStore::GetString("LastDailyRewards-1");
    Run(TapOn("ButtonLanguage", Later()) + "at " + std::to_string(Later(40)) + " key back\n", 60);
    EXPECT_FALSE(Screen()->languageActive);
    EXPECT_EQ(PrefsStore::GetString("LastDailyRewards-1"), stamp);
    EXPECT_EQ(HostCount("SendNotification|Daily Reward!|86460|1112332"), 1);
}

TEST_F(LanguageList, ABrokenLanguageFileOrAMissingFlagSpriteLeavesTheScreenUsableInEnglish) {
    // The file is cut off in the middle of an element so that parsing it fails. Choosing that
    // language must log the file's name and fall back to English, in the saved choice as well as
    // in the texts and the flag.
    WriteAsset("xmls/inGameText/Language_de.xml", "<texts><t>unfinished");
    ASSERT_NE(Load(""), nullptr);
    Run("", kListIn);
    GameObject::Find("_es")->GetComponent<engine::SpriteRenderer>()->sprite = "no_such_flag";
    Run(TapOn("_de", Later()), 40);
    EXPECT_GE(LogCount("Language_de"), 1);
    EXPECT_EQ(LanguageManager::chosenLanguage, "_en");
    EXPECT_EQ(PrefsStore::GetString("choosenLanguage"), "_en");
    EXPECT_EQ(GameObject::Find("dailyText")->GetComponent<engine::TextMesh>()->text, "Daily Reward!");
    EXPECT_EQ(GameObject::Find("ButtonLanguage")->GetComponent<engine::SpriteRenderer>()->sprite, "flag_en");

    Run(TapOn("ButtonLanguage", Later()), 40);
    Run(TapOn("_es", Later()), 10);
    // A missing flag picture costs one log line only: the language is still taken and the list
    // still closes.
    EXPECT_EQ(LogCount("the flag \"_es\" has no sprite"), 1);
    EXPECT_EQ(LanguageManager::chosenLanguage, "_es");
    EXPECT_FALSE(Screen()->languageActive);
}

// The start screen past its first second, online through the test server.
class StartButtons : public StartSceneFixture {
protected:
    // The server runs and its address is saved before the scene loads, so that the screen's online
    // probe can find it. The 80 frames are about 1.33 s, just past the 1.2 s limit.
    void SetUp() override {
        StartSceneFixture::SetUp();
        ASSERT_TRUE(server.Start());
        PrefsStore::SetString("serverHost", server.host());
        ASSERT_NE(Load(), nullptr);
        Run("", 80);  // past the 1.2 s in which Play is refused
    }
    void TearDown() override {
        server.Stop();
        StartSceneFixture::TearDown();
    }
    static std::string Back() { return "at " + std::to_string(Later()) + " key back\n"; }
    // The reference points into the live component, so it must not be kept across a scene load.
    // The object must exist and have a SpriteRenderer, since neither lookup is checked.
    static const std::string& Sprite(const char* object) {
        return GameObject::Find(object)->GetComponent<engine::SpriteRenderer>()->sprite;
    }
    GameServer server;
};

TEST_F(StartButtons, SoundAndMusicSwitchesFlipTheirFacesAndAreSavedAtPause) {
    // The second tap is set a few frames after the first so that the two presses do not overlap.
    Run(TapOn("ButtonSound", Later()) + TapOn("ButtonMusic", Later(4)), 10);
    EXPECT_FALSE(SoundManager::soundOn);
    EXPECT_FALSE(SoundManager::musicOn);
    EXPECT_EQ(Sprite("ButtonSound"), "button_off");
    EXPECT_EQ(Sprite("ButtonMusic"), "button_off");
    EXPECT_FALSE(GameObject::Find("musicIntro")->GetComponent<engine::AudioSource>()->isPlaying());
    EXPECT_EQ(PrefsStore::GetInt("soundOn"), 1);  // not at each toggle
    // A toggle changes only the flags in memory. The pause is what writes them, so the saved value
    // goes from 1 to 0 here.
    engine::World::Current().BroadcastPause(true);
    EXPECT_EQ(PrefsStore::GetInt("soundOn"), 0);
    EXPECT_EQ(PrefsStore::GetInt("musicOn"), 0);

    Run(TapOn("ButtonMusic", Later()), 5);
    EXPECT_TRUE(SoundManager::musicOn);
    EXPECT_EQ(Sprite("ButtonMusic"), "button_music");
    EXPECT_TRUE(GameObject::Find("musicIntro")->GetComponent<engine::AudioSource>()->isPlaying());
}

TEST_F(StartButtons, TheCoinShopOpensAndItsPackButtonBuysThroughTheStore) {
    Run(TapOn("AddCoins", Later()), 30);
    EXPECT_TRUE(Screen()->inAppOut);
    EXPECT_EQ(PrefsStore::GetInt("fistAppOpen"), 1);
    EXPECT_FLOAT_EQ(PositionOf("inAppScreen").x, 0);
    Run(TapOn("medium", Later()), 30);
    EXPECT_EQ(LogCount("MakePurchase: vrellmedium"), 1);
    EXPECT_FALSE(Screen()->inAppOut);
    EXPECT_FLOAT_EQ(PositionOf("inAppScreen").x, 12);
}

// With no game server the probe answers offline: the coin shop stays shut and the player is told.
TEST_F(LanguageList, OfflineTheCoinShopStaysShut) {
    ASSERT_NE(Load(), nullptr);
    Run("", 80);
    Run(TapOn("AddCoins", Later()), 30);
    EXPECT_FALSE(Screen()->inAppOut);
    // The key is set although the shop stays shut, so it records the tap on the button and not a
    // shop that opened.
    EXPECT_EQ(PrefsStore::GetInt("fistAppOpen"), 1);
    EXPECT_FLOAT_EQ(PositionOf("inAppScreen").x, 12);
}

TEST_F(StartButtons, LivesLoginLogoutOptionsAndExitReachTheirServices) {
    // A life costs 50 coins: 60 pays for one and leaves 10, which is too little for the second.
    LifeManager::lifeLeft = 3;
    CoinManager::coins = 60;
    Run(TapOn("addLife", Later()), 30);
    EXPECT_TRUE(Screen()->kupovinaSrca);
    EXPECT_FLOAT_EQ(GameObject::Find("Srce Kupovna")->transform().localScale.x, 1);
    // The first life is paid for; the second finds too few coins, takes none and opens the coin shop.
    Run(TapOn("buyLife", Later()), 30);
    EXPECT_EQ(CoinManager::coins, 10);
    EXPECT_EQ(LifeManager::lifeLeft, 4);
    EXPECT_FALSE(Screen()->inAppOut);
    Run(TapOn("buyLife", Later()), 30);
    EXPECT_EQ(CoinManager::coins, 10);
    EXPECT_EQ(LifeManager::lifeLeft, 4);
    EXPECT_TRUE(Screen()->inAppOut);

    // One back key is enough here to leave both the coin shop and the life purchase closed.
    Run(Back(), 30);
    EXPECT_FALSE(Screen()->inAppOut);
    EXPECT_FALSE(Screen()->kupovinaSrca);

    Run(TapOn("ButtonFBLogin", Later()), 5);
    EXPECT_EQ(LogCount("Login ButtonFBLogin at"), 1);
    // The busy overlay holds the screen until the host answers the login.
    Run(TapOn("Options", Later()), 30);
    EXPECT_FALSE(Screen()->optionsOut);
    EXPECT_FLOAT_EQ(PositionOf("busyScreen").x, 0);
    // The test plays the host's part and reports a failed login. The overlay must go away on
    // failure too, or the screen would stay blocked.
    engine::SendMessage(GameObject::Find("KestrovaBinding"), "FacebookLoggedIn", std::string("error"));
    Run("", 5);
    EXPECT_FLOAT_EQ(PositionOf("busyScreen").x, 12);
    Run(TapOn("Options", Later()), 30);
    EXPECT_TRUE(Screen()->optionsOut);
    EXPECT_NEAR(GameObject::Find("ButtonExit")->transform().localPosition.y, 1.3f, 1e-4f);
    Screen()->UpaliLogout();
    // The key is put there first so that its removal by the log-out can be seen.
    PrefsStore::SetInt("autoLogin", 1);
    Run(TapOn("ButtonFBLogOut", Later()), 5);
    EXPECT_EQ(ServerManager::userID, "");
    EXPECT_FALSE(PrefsStore::HasKey("autoLogin"));
    // Leaving asks the host to exit, so the test runs on and can read what was saved on the way
    // out. The 4 lives are the 3 set above plus the one bought.
    Run(TapOn("ButtonExit", Later()), 5);
    EXPECT_EQ(HostCount("startAction|Exit"), 1);
    EXPECT_TRUE(PrefsStore::HasKey("dayM"));
    EXPECT_EQ(PrefsStore::GetInt("LIVES"), 4);
    EXPECT_FLOAT_EQ(PrefsStore::GetFloat("count"), LifeManager::startCount);
}

TEST_F(StartButtons, TheBackKeyClosesTheTopPopupFirstAndQuitsLast) {
    // The daily popup is marked as open by hand and the shop is then opened too, so three back
    // keys are needed: one for the daily popup, one for the shop, and one to quit.
    NotificationManager::dailyOut = true;
    Run(TapOn("AddCoins", Later()), 30);
    Run(Back(), 30);
    EXPECT_FALSE(NotificationManager::dailyOut);
    EXPECT_TRUE(Screen()->inAppOut);
    Run(Back(), 30);
    EXPECT_FALSE(Screen()->inAppOut);
    EXPECT_EQ(HostCount("startAction|Exit"), 0);
    Run(Back(), 5);
    EXPECT_EQ(HostCount("startAction|Exit"), 1);
}

TEST_F(StartButtons, TheDailyRewardPaysByTheDayInItsParentsName) {
    // The three days chosen fit 20 coins times the day number, as in 5 x 20 = 100.
    const struct {
        const char* day;
        int coins;
    } cases[] = {{"day1", 20}, {"day2", 40}, {"day5", 100}};
    GameObject::Find("DailyScreen")->GetComponent<engine::Animator>()->Play("Inapp izlazi");
    Run("", 30);
    for (const auto& c : cases) {
        const int before = CoinManager::coins;
        // The collect buttons share one name, so the full path is needed to tap the one under the
        // right day.
        Run(TapOn(std::string("DailyScreen/DailyDays/") + c.day + "/collectDaily", Later()), 5);
        EXPECT_EQ(CoinManager::coins - before, c.coins) << c.day;
        EXPECT_EQ(PrefsStore::GetInt("coins"), CoinManager::coins) << c.day;
        // The clip is played again after each collection so that the daily screen is in place for
        // the next tap.
        GameObject::Find("DailyScreen")->GetComponent<engine::Animator>()->Play("Inapp izlazi");
        Run("", 30);
    }
}

TEST_F(StartButtons, ABoughtCoinPackIsCreditedWithItsBurst) {
    const int before = CoinManager::coins;
    // The message carries the product id, as a finished purchase would. A known id adds its coins
    // and saves them at once, while an unknown one only logs.
    engine::SendMessage(GameObject::Find("Main Camera"), "AnimInApp", std::string("vrellmega"));
    EXPECT_EQ(CoinManager::coins, before + 8500);
    EXPECT_EQ(PrefsStore::GetInt("coins"), before + 8500);
    EXPECT_EQ(GameObject::Find("coins partikli")->GetComponent<engine::ParticleSystem>()->particleCount(), 5);
    engine::SendMessage(GameObject::Find("Main Camera"), "AnimInApp", std::string("unknown.pack"));
    EXPECT_EQ(CoinManager::coins, before + 8500);
    EXPECT_EQ(LogCount("no coin pack \"unknown.pack\""), 1);
}

// The start screen's own table: its WP8 packs burst by size, where the level scene's burst five.
TEST_F(StartButtons, TheStartScreensStorePacksBurstBySize) {
    auto* burst = GameObject::Find("coins partikli")->GetComponent<engine::ParticleSystem>();
    for (const auto& [id, particles] :
         {std::pair{"Tressavin.Small", 5}, std::pair{"Tressavin.Medium", 10}, std::pair{"Tressavin.Large", 20}}) {
        // Particles left from the previous pack would be added to the count, so the system is
        // emptied first.
        burst->Clear();
        engine::SendMessage(GameObject::Find("Main Camera"), "AnimInApp", std::string(id));
        EXPECT_EQ(burst->particleCount(), particles) << id;
    }
    EXPECT_EQ(CoinPacks::ForProduct("Tressavin.Large")->particles, 5);
}

TEST_F(StartButtons, APressReleasedOverAnotherButtonRunsNothing) {
    // A button acts only if press and release both fall on it. Here neither switch may flip, and
    // the pressed one must return to its normal size.
    const engine::Vector3 sound = PositionOf("ButtonSound"), music = PositionOf("ButtonMusic");
    Run("at " + std::to_string(Later()) + " press " + std::to_string(sound.x) + " " + std::to_string(sound.y) +
            "\nat " + std::to_string(Later(2)) + " release " + std::to_string(music.x) + " " + std::to_string(music.y) +
            "\n",
        5);
    EXPECT_TRUE(SoundManager::soundOn);
    EXPECT_TRUE(SoundManager::musicOn);
    EXPECT_FLOAT_EQ(GameObject::Find("ButtonSound")->transform().localScale.x, 1);
}

}  // namespace
