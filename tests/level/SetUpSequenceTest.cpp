/*
 * Loads a small level and checks what the set-up leaves behind: the star tier, the frame rate, the
 * per-play statics, the lives manager and the camera size. The LevelFixture tests that use kTable
 * write it for world 3, level 4 before they call Load, and plant statics or stored keys first
 * where a case needs them. Those statics and keys outlive a load, so they are both the input of a
 * test and the thing it checks. The GameSceneSwitches tests go another way: they set LoadWorld and
 * LoadLevel, load GameScene by name and look at the objects it holds.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/Animator.h"
#include "engine/Application.h"
#include "engine/AudioSource.h"
#include "engine/Camera.h"
#include "engine/Log.h"
#include "engine/ParticleSystem.h"
#include "engine/SceneManager.h"
#include "engine/Screen.h"
#include "engine/SpriteRenderer.h"
#include "engine/TextMesh.h"
#include "engine/World.h"
#include "frontend/LanguageManager.h"
#include "frontend/SoundManager.h"
#include "services/LifeManager.h"
#include "tests/level/LevelFixture.h"

namespace {

// Three rows of four cells, so 12 cells in all, then a score goal in turns with its three scores.
// The closing 20 is the number of moves, which the reset test finds again in movesSoFar.
const std::string kTable = "4\n3\n4\nRRRR\nRRRR\nRRRR\nScoreInTurns\n100\n200\n300\n20";

// One stored situation and the tier that must come out of it. threeStarMode says whether the
// world3UnlockedMoreStars key is set before the tier is asked for.
struct TierCase {
    const char* name;
    int storedStars;  // -1: no key
    bool threeStarMode;
    int tier;
};

class StarTier : public LevelFixture, public testing::WithParamInterface<TierCase> {};

// Checks the rule twice: by asking StarTier directly, then through a whole load. The -1 given to
// Load hands over no tier, so the set-up has to work out startStars by itself.
TEST_P(StarTier, IsStoredStarsPlusOneInThreeStarModeElseOne) {
    const TierCase& c = GetParam();
    if (c.storedStars >= 0) engine::PrefsStore::SetInt("world3star4", c.storedStars);
    if (c.threeStarMode) engine::PrefsStore::SetInt("world3UnlockedMoreStars", 1);
    EXPECT_EQ(InGameManager::StarTier(3, 4), c.tier);
    WriteTable(3, 4, kTable);
    Load(3, 4, -1);
    EXPECT_EQ(InGameManager::startStars, c.tier);
}

// In three-star mode a stored 1 gives tier 2 and a stored 2 gives tier 3. A stored 3 starts again
// at tier 1, since 3 is the highest tier. Without the mode key the stored stars do not count: 2
// stars still give tier 1.
INSTANTIATE_TEST_SUITE_P(Stars, StarTier,
                         testing::Values(TierCase{"NoKeyThreeStar", -1, true, 1}, TierCase{"Zero", 0, true, 1},
                                         TierCase{"One", 1, true, 2}, TierCase{"Two", 2, true, 3},
                                         TierCase{"ThreeWrapsToOne", 3, true, 1}, TierCase{"Negative", -5, true, 1},
                                         TierCase{"SingleStarWorldOne", 1, false, 1},
                                         TierCase{"SingleStarWorldTwo", 2, false, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

using SetUpSequence = LevelFixture;

// One stored star in three-star mode would work out as tier 2, so the 3 found after the load can
// have come from the argument alone.
TEST_F(SetUpSequence, AHandedOverTierStays) {
    engine::PrefsStore::SetInt("world3star4", 1);
    engine::PrefsStore::SetInt("world3UnlockedMoreStars", 1);
    WriteTable(3, 4, kTable);
    Load(3, 4, 3);
    EXPECT_EQ(InGameManager::startStars, 3);
}

TEST_F(SetUpSequence, RunsTheLevelAtSixtyFramesASecond) {
    WriteTable(3, 4, kTable);
    // Starts from a different rate, so that the 60 seen after the load must have been set by it.
    engine::Application::targetFrameRate = 30;
    Load(3, 4, 2);
    EXPECT_EQ(engine::Application::targetFrameRate, 60);
    // The rate is static and would reach the tests that run later in this process, so it is put
    // back by hand.
    engine::Application::targetFrameRate = -1;
}

// Statics survive from one level to the next, so the test first fills them with leftovers of a
// played level. A field the set-up forgets keeps its leftover and fails its check below.
TEST_F(SetUpSequence, ResetsThePerPlayStatics) {
    WriteTable(3, 4, kTable);
    InGameManager::brojLopticaKojeSeKrecu.push_back(nullptr);
    InGameManager::score = 40;
    InGameManager::endOfGame = true;
    InGameManager::potezDozvoljen = true;
    InGameManager::killBomb = true;
    InGameManager::destroyAgain = true;
    InGameManager::destroyBombAgainList.push_back(engine::GameObject::Create("bomb of the last level"));
    // The table names a number of moves but no time. The 33 must therefore give way to the table's
    // 20, while the 77 stays and reaches secondsSoFar.
    InGameManager::startMoves = 33;
    InGameManager::startSeconds = 77;
    InGameManager::whatMusic = 2;
    // This counter goes on from level to level instead of starting again, so its old value is kept
    // and the check asks for exactly one more.
    const int row = InGameManager::levelInRow;
    // The listener serves only to make both events non-empty, so that the size of 0 after the load
    // shows that the subscriptions were dropped.
    auto* listener = engine::GameObject::Create("listener")->AddComponent<LifeManager>();
    InGameManager::EndOfMove.Subscribe(listener, &LifeManager::AddLife);
    InGameManager::EndOfMoveRocket.Subscribe(listener, &LifeManager::AddLife);

    InGameManager* root = Load(3, 4, 2);
    EXPECT_TRUE(InGameManager::brojLopticaKojeSeKrecu.empty());
    EXPECT_EQ(InGameManager::EndOfMove.size(), 0u);
    EXPECT_EQ(InGameManager::EndOfMoveRocket.size(), 0u);
    EXPECT_EQ(InGameManager::score, 0);
    EXPECT_FALSE(InGameManager::endOfGame);
    EXPECT_FALSE(InGameManager::potezDozvoljen);
    EXPECT_FALSE(InGameManager::killBomb);
    EXPECT_FALSE(InGameManager::destroyAgain);
    EXPECT_TRUE(InGameManager::destroyBombAgainList.empty());
    EXPECT_EQ(InGameManager::movesSoFar, 20);    // the table's
    EXPECT_EQ(InGameManager::secondsSoFar, 77);  // copied from startSeconds
    EXPECT_EQ(InGameManager::levelInRow, row + 1);
    EXPECT_EQ(InGameManager::whatMusic, 1);
    EXPECT_FLOAT_EQ(InGameManager::brzinaPada, 13.2f);
    EXPECT_FLOAT_EQ(InGameManager::brzinaRokade, 6);
    EXPECT_TRUE(root->proveriLance);
    EXPECT_FALSE(root->onlyOnce);
    // One zero for each of the 4 columns; the list checked next has one entry for each of the 4 x
    // 3 = 12 cells.
    EXPECT_EQ(root->overTable, std::vector<int>(4, 0));
    EXPECT_EQ(InGameManager::pomereneLoptice.size(), 12u);
    for (const char* key : {"KillPower", "ShufflePower", "MakePower"}) EXPECT_EQ(engine::PrefsStore::GetInt(key), 1);
    // Emptying the world leaves the statics alone, so the second load goes on from the music
    // number of the first. The number takes turns: 2 became 1 above, and 1 becomes 2 here.
    engine::World::Current().Reset();
    Load(3, 4, 2);
    EXPECT_EQ(InGameManager::whatMusic, 2);
}

// With NextLevel set, the load schedules the intro instead of making the curtain. The popup's
// DelayInfo is scheduled only after that wait of half a second, which is 30 frames at 60 a second:
// not yet there after 29, there after 31.
TEST_F(SetUpSequence, TheNextLevelPathWaitsForTheIntroAndMakesNoCurtain) {
    WriteTable(3, 4, kTable);
    InGameManager::NextLevel = true;
    InGameManager* root = Load(3, 4, 2);
    EXPECT_TRUE(engine::Log::Contains("NExt LEvel"));
    // The set-up uses the flag up, otherwise the load after this one would take the next-level
    // path too.
    EXPECT_FALSE(InGameManager::NextLevel);
    EXPECT_TRUE(root->waitForNext);
    EXPECT_TRUE(root->IsInvoking("Intro2Wait"));
    EXPECT_TRUE(root->IsInvoking("otvoriVrata"));
    EXPECT_EQ(engine::World::Current().FindAny("Camera"), nullptr);
    Step(29);
    EXPECT_FALSE(root->IsInvoking("DelayInfo"));
    Step(2);
    EXPECT_TRUE(root->IsInvoking("DelayInfo"));
}

// The TakeLife key is a debt from a level that was left. The set-up pays it once: 3 lives become
// 2, in the static as well as in the store, and the key goes so that the next load takes nothing.
TEST_F(SetUpSequence, MakesTheLivesManagerAndTakesAnOwedLife) {
    WriteTable(3, 4, kTable);
    engine::PrefsStore::SetInt("LIVES", 3);
    engine::PrefsStore::SetInt("TakeLife", 1);
    Load(3, 4, 2);
    engine::GameObject* lives = engine::GameObject::Find("LifeManager");
    ASSERT_NE(lives, nullptr);
    // The manager has to outlive the level's scene, which is also why a later load can meet one
    // that already exists.
    EXPECT_TRUE(lives->keepAcrossScenes());
    EXPECT_TRUE(engine::Vector3::Same(lives->transform().position(), {-13.22245f, 22.89205f, 0}));
    EXPECT_EQ(LifeManager::lifeLeft, 2);
    EXPECT_EQ(engine::PrefsStore::GetInt("LIVES"), 2);
    EXPECT_FALSE(engine::PrefsStore::HasKey("TakeLife"));
    EXPECT_TRUE(engine::GameObject::Find("LanguageManager"));
    // A second load uses the lives manager that is already there.
    Load(3, 4, 2);
    // Counts by name over all objects, because a lookup by name returns a single object and would
    // not reveal a second manager.
    int managers = 0;
    for (const auto& object : engine::World::Current().objects()) managers += object->name() == "LifeManager";
    EXPECT_EQ(managers, 1);
}

// keyBefore plants the TakeLife key ahead of the pause event, and keyAfter tells whether it must
// be there afterwards.
struct PauseCase {
    const char* name;
    bool paused, endOfGame, keyBefore, keyAfter;
};

class PauseTakesALife : public LevelFixture, public testing::WithParamInterface<PauseCase> {};

// Pausing in the middle of a level writes the debt at once, as the game may not get another chance
// to run. Coming back deletes it, so only a player who stays away loses the life at the next
// set-up. After the end of a level a pause writes nothing.
TEST_P(PauseTakesALife, OnlyWhenLeftInTheMiddleOfALevel) {
    const PauseCase& c = GetParam();
    WriteTable(3, 4, kTable);
    InGameManager* root = Load(3, 4, 2);
    InGameManager::endOfGame = c.endOfGame;
    if (c.keyBefore) engine::PrefsStore::SetInt("TakeLife", 1);
    engine::World::Current().BroadcastPause(c.paused);
    EXPECT_EQ(engine::PrefsStore::HasKey("TakeLife"), c.keyAfter);
    static_cast<void>(root);
}

INSTANTIATE_TEST_SUITE_P(Pauses, PauseTakesALife,
                         testing::Values(PauseCase{"InPlay", true, false, false, true},
                                         PauseCase{"AfterTheEnd", true, true, false, false},
                                         PauseCase{"ResumeDeletes", false, false, true, false},
                                         PauseCase{"ResumeWithoutKey", false, true, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// At a width of 720 the two heights give ratios of 2.0 and about 1.96, one on each side of the
// switch. The first gets a size of 9.5, the second keeps the 7 that the scene text gives.
TEST_F(SetUpSequence, TallScreensGetTheWiderCamera) {
    WriteTable(3, 4, kTable);
    for (const auto& [height, size] : {std::pair{1440, 9.5f}, std::pair{1411, 7.0f}}) {
        // Each round needs a fresh world, or the camera of the round before would still be there
        // beside the new one.
        engine::World::Current().Reset();
        engine::Screen::SetSize(720, height);
        // The camera has to exist before Load, so that the set-up has a main camera to widen.
        engine::SceneLoader::BuildFromText("<scene><object name=\"Main Camera\"><Camera orthographicSize=\"7\" "
                                           "isMain=\"true\"/></object></scene>",
                                           "camera.xml");
        Load(3, 4, 2);
        Step();
        EXPECT_FLOAT_EQ(engine::Camera::main()->orthographicSize, size) << height;
        EXPECT_TRUE(engine::Log::Contains("Start Log"));
    }
    // The screen size is static as well and would change the view of later tests.
    engine::Screen::Reset();
}

}  // namespace

namespace {

class GameSceneSwitches : public LevelFixture {
protected:
    // The named object must exist and carry a SpriteRenderer, as both lookups are dereferenced at
    // once.
    static std::string SpriteOf(const char* name) {
        return engine::GameObject::Find(name)->GetComponent<engine::SpriteRenderer>()->sprite;
    }
};

// One switch is off at a time, so buttons that were mixed up would fail. The switches are set
// before the scene loads, since the sprites are chosen while it starts.
TEST_F(GameSceneSwitches, ButtonsShowTheSwitchesThatAreOff) {
    InGameManager::LoadWorld = 2;
    InGameManager::LoadLevel = 1;
    SoundManager::soundOn = false;
    ASSERT_TRUE(engine::SceneManager::LoadSceneNow("GameScene"));
    const InGameManager* root = engine::GameObject::Find("_Root_")->GetComponent<InGameManager>();
    EXPECT_EQ(SpriteOf("ButtonSound"), root->soundOffSprite);
    EXPECT_NE(SpriteOf("ButtonMusic"), root->musicOffSprite);
    engine::World::Current().Reset();
    SoundManager::soundOn = true;
    SoundManager::musicOn = false;
    ASSERT_TRUE(engine::SceneManager::LoadSceneNow("GameScene"));
    // The reset destroyed the first root, so the pointer has to be fetched again before its
    // sprites are read.
    root = engine::GameObject::Find("_Root_")->GetComponent<InGameManager>();
    EXPECT_NE(SpriteOf("ButtonSound"), root->soundOffSprite);
    EXPECT_EQ(SpriteOf("ButtonMusic"), root->musicOffSprite);
}

TEST_F(GameSceneSwitches, TheSceneBindsItsSoundsParticlesAndTexts) {
    InGameManager::LoadWorld = 2;
    InGameManager::LoadLevel = 1;
    ASSERT_TRUE(engine::SceneManager::LoadSceneNow("GameScene"));
    const InGameManager* root = engine::GameObject::Find("_Root_")->GetComponent<InGameManager>();
    EXPECT_TRUE(root->soundConnect3Combo1);
    // Compares names, because two sounds bound the wrong way round would still pass a test for
    // being set.
    EXPECT_EQ(root->soundConnect3Combo1->gameObject().name(), "soundConnect3Combo1True");
    EXPECT_EQ(root->soundConnect3Combo1v2->gameObject().name(), "soundConnect3Combo1False");
    EXPECT_TRUE(root->soundTerrific);
    EXPECT_TRUE(root->bljesakVertikalna3);
    EXPECT_TRUE(root->bljesakCrnaUbija);
    EXPECT_TRUE(root->timeSoFar4);
    EXPECT_TRUE(root->pauzaHolder);
    EXPECT_TRUE(root->listicZaPoteze);
    EXPECT_TRUE(root->comboSpriteRenderer);
    EXPECT_TRUE(root->HolderKill->activeSelf());
    EXPECT_EQ(engine::GameObject::Find("Restart")->GetComponent<engine::TextMesh>()->text,
              LanguageManager::restartText);
    EXPECT_EQ(engine::GameObject::Find("NoTnxText")->GetComponent<engine::TextMesh>()->text,
              LanguageManager::notHvalaText);
    // The top-left buttons stand in the view's corner, in front of the camera so that taps reach them.
    const engine::Camera* view = engine::Camera::main();
    const engine::Vector3 corner = engine::GameObject::Find("ButtonsTopLeftHolder")->transform().position();
    // orthographicSize is half the height of the view, and times the aspect it is half the width.
    // With a size of 7 and an aspect of 0.5 the corner lies 3.5 left of the camera and 7 above it.
    const engine::Vector3 at = view->transform().position();
    EXPECT_TRUE(engine::Vector3::Same(
        corner, {at.x - view->aspect() * view->orthographicSize, at.y + view->orthographicSize, 0}));
}

}  // namespace
