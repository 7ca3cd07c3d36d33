/*
 * Brings a level to its failed end, either by playing the single move of a one-move level or by
 * setting a cause on the manager and calling its end sequence, then checks the texts, the continue
 * offer, coins, lives and prefs. The offer is followed down each of its ways: bought, refused, out
 * of reach for lack of coins, and withheld. Tap positions are read from the objects when a script
 * line is built, so the fail screen must have slid in before its buttons are tapped, which is what
 * the extra frames after the fail are for.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/Animator.h"
#include "engine/BoxCollider.h"
#include "engine/Log.h"
#include "engine/PrefsStore.h"
#include "engine/Renderer.h"
#include "engine/SpriteRenderer.h"
#include "engine/TextMesh.h"
#include "engine/World.h"
#include "engine/headless/Dumps.h"
#include "frontend/LanguageManager.h"
#include "frontend/SystemMessaging.h"
#include "services/CoinManager.h"
#include "services/LifeManager.h"
#include "tests/levelflow/GameSceneFixture.h"

using engine::PrefsStore;

namespace {

// A score goal with three targets and a single move; the tests that need moves to spare use the
// same table ending in 9.
constexpr const char* kTurns = "ScoreInTurns\n100000\n200000\n300000\n1";

// The whole pref store as one text, so that comparing two dumps shows any key added, removed or
// changed.
std::string PrefsDump() {
    std::ostringstream out;
    engine::Dumps::Write(out, "prefs", 0);
    return out.str();
}

// A button counts as offered when it is both drawn and tappable; one without the other is no
// offer. A missing object gives false, while one that is there must have a renderer and a box.
bool Offered(const char* button) {
    engine::GameObject* object = engine::GameObject::Find(button);
    return object && object->GetComponent<engine::Renderer>()->enabled &&
           object->GetComponent<engine::BoxCollider>()->enabled;
}

class LevelFailed : public GameSceneFixture {
protected:
    // The script line that taps a named object where it stands.
    static std::string Tap(int frame, const char* name) {
        // Aims at the object's own position, which has to lie inside its box for the tap to land.
        engine::GameObject* object = engine::GameObject::Find(name);
        // EXPECT and an early return are used because ASSERT needs a function that returns void,
        // and this one returns the script line.
        EXPECT_NE(object, nullptr) << name;
        if (!object) return "";
        const engine::Vector3 at = object->transform().position();
        return "at " + std::to_string(frame) + " tap " + std::to_string(at.x) + " " + std::to_string(at.y) + "\n";
    }
    // Loads the one-move level and plays its only move, which scores far below the goal.
    void FailOutOfMoves() {
        // The board is painted after the load so that the swap is known to be a quiet one. The
        // drag stands at the fixed frame 150, so this has to be the first thing a test plays.
        ASSERT_NE(Load(2, 3, QuietTable(kTurns)), nullptr);
        Paint(kQuietBoard);
        Play("at 150 drag cell 2 3 cell 2 4\n", 700);
        ASSERT_TRUE(InGameManager::endOfGame);
        ASSERT_FALSE(root->win);
    }
};

// One reason to fail, with the texts the fail screen must show for it.
struct CauseCase {
    const char* name;
    // Runs after the load and before the end sequence, on the manager of the level just loaded.
    std::function<void(InGameManager&)> cause;
    // The language's texts are read when the case runs: the language file fills them at set-up.
    const std::string* headline;
    // A pointer for the same reason as the headline: the cases are built before the language texts
    // are filled in.
    const std::string* longText;
    // GoogleTest finds this by argument-dependent lookup and prints the case's name instead of the
    // raw bytes of the struct.
    friend void PrintTo(const CauseCase& c, std::ostream* out) { *out << c.name; }
};

// These headlines aren't taken from the language texts. They are objects at namespace scope
// because the cases keep their addresses until the tests run.
const std::string kBoom = "Boom";
const std::string kBooom = "Booom!";

class FailCauses : public LevelFailed, public ::testing::WithParamInterface<CauseCase> {};

// The first matching test picks the texts: out of moves, out of time, rocket, loop, scale, bomb.
TEST_P(FailCauses, PickTheHeadlineAndLongTextInOrder) {
    // Nine moves are left, so the out-of-moves test, which comes first, matches only when a case
    // sets the count to 0 itself.
    ASSERT_NE(Load(2, 3, QuietTable("ScoreInTurns\n100000\n200000\n300000\n9")), nullptr);
    Play("", 2);
    // The cause must be in place before the next call, which picks the texts.
    GetParam().cause(*root);
    root->AnimiranjeKrajaFail();
    EXPECT_TRUE(InGameManager::endOfGame);
    EXPECT_EQ(TextOf("outOfMovesText"), *GetParam().headline);
    std::string longText = TextOf("longOutOfMovesText");
    // Line breaks depend on the width of the text box, so they are turned back into spaces before
    // the comparison.
    std::replace(longText.begin(), longText.end(), '\n', ' ');  // fitted into lines
    EXPECT_EQ(longText, *GetParam().longText);
    EXPECT_FALSE(root->endRocketGame) << "the rocket flag is cleared when it picked the texts";
}

// The order shows in the case that sets two causes. The bomb case sets none, because its texts are
// what remains when no earlier test matches, and the case without a possible move shares the
// out-of-moves headline but has its own long text.
INSTANTIATE_TEST_SUITE_P(
    Cases, FailCauses,
    ::testing::Values(CauseCase{"OutOfMoves", [](InGameManager&) { InGameManager::movesSoFar = 0; },
                                &LanguageManager::outOfMovesText, &LanguageManager::continueLongMovesText},
                      CauseCase{"ScaleOnTheLastMoveIsOutOfMoves",
                                [](InGameManager& m) {
                                    // Both causes hold at once, and the empty move count has to
                                    // win over the tipped scale.
                                    InGameManager::movesSoFar = 0;
                                    m.vagicaFail = true;
                                },
                                &LanguageManager::outOfMovesText, &LanguageManager::continueLongMovesText},
                      CauseCase{"Rocket", [](InGameManager& m) { m.endRocketGame = true; }, &kBoom,
                                &LanguageManager::continueLongRocketText},
                      CauseCase{"Loop", [](InGameManager& m) { m.killedByLoop = true; },
                                &LanguageManager::balanceDieText, &LanguageManager::loopText},
                      CauseCase{"Scale", [](InGameManager& m) { m.vagicaFail = true; },
                                &LanguageManager::balanceDieText, &LanguageManager::balanceDieLongText},
                      CauseCase{"Bomb", [](InGameManager&) {}, &kBooom, &LanguageManager::continueLongBombText},
                      CauseCase{"NoMoveAfterReshuffles", [](InGameManager& m) { m.killedByNoMoves = true; },
                                &LanguageManager::outOfMovesText, &LanguageManager::noMovesLongText}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LevelFailed, AFailWritesNoProgressAndBringsInTheFailScreenWithTheContinueOffer) {
    // A level open but without stars, with a best score of 70, gives the prefs something that a
    // wrong write would change.
    PrefsStore::SetInt("world2star3", 0);
    PrefsStore::SetInt("HighScoreW2L3", 70);
    FailOutOfMoves();
    // Taken when the level has already failed; the 120 frames after it cover the fail screen
    // coming in, which must leave the prefs as they are.
    const std::string prefsBefore = PrefsDump();
    Play("", 120);
    EXPECT_EQ(PrefsDump(), prefsBefore);
    EXPECT_EQ(PrefsStore::GetInt("world2star3"), 0);
    EXPECT_FALSE(PrefsStore::HasKey("world2star4"));
    EXPECT_TRUE(root->animiranjeDoKraja);
    EXPECT_NEAR(engine::GameObject::Find("Interfejs Gameplay_Kraj fail")->transform().position().x, 4, 0.01);
    EXPECT_EQ(TextOf("outOfMovesText"), LanguageManager::outOfMovesText);
    EXPECT_EQ(TextOf("HighScoreFail"), "70");
    // The number counts on across the worlds: world 2, level 3 is shown as 23.
    EXPECT_EQ(TextOf("LEVELFail"), "23");
    EXPECT_EQ(TextOf("ScoreFail"), LanguageManager::ScoreInlineText + " " + std::to_string(InGameManager::score));
    EXPECT_TRUE(Offered("ContinueButton"));
    EXPECT_TRUE(Offered("EndButton"));
}

TEST_F(LevelFailed, ABoughtContinueGivesFiveMovesForAHundredCoinsAndPlayGoesOn) {
    FailOutOfMoves();
    Play("", 60);
    const int coins = CoinManager::coins;
    // Guards the test itself: with fewer than 100 coins the tap would open the shop instead of
    // buying.
    ASSERT_GE(coins, 100);
    Play(Tap(engine::Time::frameCount + 2, "ContinueButton"), 90);
    EXPECT_EQ(CoinManager::coins, coins - 100);
    EXPECT_EQ(PrefsStore::GetInt("coins"), coins - 100);
    // The only move was used up, so the count goes from 0 to 5, and the counter on screen has to
    // follow.
    EXPECT_EQ(InGameManager::movesSoFar, 5);
    EXPECT_EQ(TextOf("movesText"), "5");
    EXPECT_FALSE(InGameManager::endOfGame);
    EXPECT_FALSE(Offered("ContinueButton"));
    EXPECT_GT(engine::GameObject::Find("Interfejs Gameplay_Kraj fail")->transform().position().x, 20)
        << "the fail screen went out";
    // A bought continue replaces the lost life, so none is taken.
    EXPECT_EQ(LifeManager::lifeLeft, LifeManager::kMaxLives);
}

TEST_F(LevelFailed, TooFewCoinsOpenTheShopAndTheOfferStays) {
    // Below the price of 100; written before the load, so that the level starts with this amount.
    PrefsStore::SetInt("coins", 40);
    FailOutOfMoves();
    Play("", 60);
    engine::Log::Clear();
    Play(Tap(engine::Time::frameCount + 2, "ContinueButton"), 30);
    EXPECT_EQ(CoinManager::coins, 40);
    // Nothing may be half done: no coin taken, no move given, and the level still at its end.
    EXPECT_EQ(InGameManager::movesSoFar, 0);
    EXPECT_TRUE(InGameManager::endOfGame);
    EXPECT_TRUE(Offered("ContinueButton"));
    // The coin shop itself opens, offline too; the shop's coins button was not pressed.
    EXPECT_TRUE(root->inAppOut);
    EXPECT_FALSE(PrefsStore::HasKey("fistAppOpen"));
    EXPECT_FALSE(engine::Log::Contains("No Connection"));
}

// The life is lost at the refusal, not at the later restart or menu, and both the running count
// and the stored one have to show it.
TEST_F(LevelFailed, DecliningTheOfferCostsALifeAndTakesTheOfferAway) {
    FailOutOfMoves();
    Play("", 60);
    Play(Tap(engine::Time::frameCount + 2, "EndButton"), 90);
    EXPECT_EQ(LifeManager::lifeLeft, LifeManager::kMaxLives - 1);
    EXPECT_EQ(PrefsStore::GetInt("LIVES"), LifeManager::kMaxLives - 1);
    EXPECT_FALSE(Offered("ContinueButton"));
    EXPECT_FALSE(Offered("EndButton"));
    EXPECT_TRUE(InGameManager::endOfGame);
    engine::GameObject* screen = engine::GameObject::Find("Interfejs Gameplay_Kraj fail");
    // With the offer gone, these two are the ways out, so their boxes have to be switched on.
    for (const char* button : {"ButtonRestart", "ButtonMenu"})
        EXPECT_TRUE(screen->transform().Find(button)->gameObject().GetComponent<engine::BoxCollider>()->enabled)
            << button;
}

// How faded the fail screen's Restart and Menu are drawn, sprite and text, each part by name.
std::vector<std::pair<std::string, float>> LeavingButtonAlphas() {
    std::vector<std::pair<std::string, float>> alphas;
    engine::GameObject* screen = engine::GameObject::Find("Interfejs Gameplay_Kraj fail");
    for (const char* part : {"ButtonRestart", "RestartR", "ButtonMenu", "MenuR"}) {
        engine::GameObject& object = screen->transform().Find(part)->gameObject();
        const auto* sprite = object.GetComponent<engine::SpriteRenderer>();
        const auto* text = object.GetComponent<engine::TextMesh>();
        // A button has a sprite and its caption a text mesh; each part is read through whichever
        // it has, so a part with neither can't be listed here.
        alphas.emplace_back(part, sprite ? sprite->color.a : text->color.a);
    }
    return alphas;
}

TEST_F(LevelFailed, RestartAndMenuLookFadedUntilTheOfferIsDeclined) {
    FailOutOfMoves();
    Play("", 60);
    // The frames above let the fail screen settle, so this reads the look that stays while the
    // offer is open.
    for (const auto& [part, alpha] : LeavingButtonAlphas()) EXPECT_LT(alpha, 0.5f) << part << " looks live";
    // A tap on the faded Restart does nothing: no press, no restart.
    engine::Transform& restart =
        *engine::GameObject::Find("Interfejs Gameplay_Kraj fail")->transform().Find("ButtonRestart");
    const engine::Vector3 at = restart.position();
    const std::string press = "at " + std::to_string(engine::Time::frameCount + 2) + " press " + std::to_string(at.x) +
                              " " + std::to_string(at.y) + "\n";
    // Press and release are played separately, so that the button can be looked at while it is
    // held down.
    Play(press, 3);
    // 2.6 is the size the button rests at; a press that took hold would show as a change of scale.
    EXPECT_EQ(restart.localScale.x, 2.6f) << "a faded button takes no press";
    // The release goes to the same spot, which makes it a full tap. The level must still be at its
    // end afterwards, as a restart would clear that.
    Play("at " + std::to_string(engine::Time::frameCount + 1) + " release " + std::to_string(at.x) + " " +
             std::to_string(at.y) + "\n",
         30);
    EXPECT_TRUE(InGameManager::endOfGame);
    Play(Tap(engine::Time::frameCount + 2, "EndButton"), 90);
    for (const auto& [part, alpha] : LeavingButtonAlphas()) EXPECT_EQ(alpha, 1) << part << " still faded";
}

TEST_F(LevelFailed, TheBestScoreShowsItsLabel) {
    PrefsStore::SetInt("HighScoreW2L3", 70);
    FailOutOfMoves();
    Play("", 60);
    EXPECT_EQ(TextOf("HighScoreFailLabel"), LanguageManager::highScoreText);
    EXPECT_EQ(TextOf("HighScoreFail"), "70");
    const engine::Bounds label =
        engine::GameObject::Find("HighScoreFailLabel")->GetComponent<engine::TextMesh>()->bounds();
    const engine::Bounds number = engine::GameObject::Find("HighScoreFail")->GetComponent<engine::TextMesh>()->bounds();
    // The label's right edge may touch the number's left edge but not pass it.
    EXPECT_LE(label.max().x, number.min().x) << "the label runs into the number";
    EXPECT_NEAR(label.center.y, number.center.y, 0.05f) << "label and number on one line";
}

// Every animator state the end sequences play exists in the shipped level scene, meters hidden
// on this level included, so that the alarm and the praise are seen.
TEST_F(LevelFailed, EveryStateTheEndSequencesPlayIsInTheScene) {
    // Pairs of an object and a state it is asked to play. The state names are passed on exactly as
    // written, so the double space in one of them belongs there.
    const std::pair<const char*, const char*> played[] = {
        {"Crveni Alarm telo", "Alarm udaranje rucke"},
        {"Crveni Alarm telo", "Alarm Moves Lista"},
        {"Sef", "Sef Alarm"},
        {"Sef", "Sef Animacija 2"},
        {"IntroOSTATAK_2", "Svetlo GP scena  2-Alarm"},
        {"IntroOSTATAK_21", "Svetlo GP scena Spotlight 2Alarm"},
        {"maska druga", "Maska fail odlazi"},
        {"maska prva", "Maska fail dolazi"},
        {"jellyPunjenje", "Jelly Alarm tint"},
        {"collectPunjenje", "Collect Alarm Tint"},
        {"poeniPunjenje", "Poeneiii Alarm tint"},
        {"bringDownPunjenje", "Bringdown Alarm tint"},
        {"rocketPunjenje", "Poeneiii Alarm tint"},
        {"Sweet_0", "Winner tekst"},
        {"Sweet_0", "Game tekst iskace"},
    };
    ASSERT_NE(Load(2, 3, QuietTable(kTurns)), nullptr);
    for (const auto& [objectName, state] : played) {
        // Going through the objects of the whole world finds the hidden ones as well, which the
        // meters may be on this level.
        engine::Animator* animator = nullptr;
        for (const auto& object : engine::World::Current().objects())
            if (object->name() == objectName) animator = object->GetComponent<engine::Animator>();
        ASSERT_NE(animator, nullptr) << objectName;
        animator->Play(state);
        // Play reports an unknown state by a log line rather than a result, so the log is searched
        // for the complaint about this state.
        EXPECT_FALSE(engine::Log::Contains(std::string(" has no state ") + state)) << objectName << ": " << state;
    }
}

TEST_F(LevelFailed, ANoMoveBoardIsOfferedNoContinue) {
    // Nine moves are left, so it is the flag alone that ends the level.
    ASSERT_NE(Load(2, 3, QuietTable("ScoreInTurns\n100000\n200000\n300000\n9")), nullptr);
    Play("", 2);
    root->killedByNoMoves = true;
    root->AnimiranjeKrajaFail();
    // Five more moves wouldn't help a board with no possible move, so just the button that ends
    // the level remains.
    EXPECT_FALSE(Offered("ContinueButton"));
    EXPECT_TRUE(Offered("EndButton"));
    // The screen says why the level ended, and the continue's price goes with its coin.
    std::string why = TextOf("longOutOfMovesText");
    std::replace(why.begin(), why.end(), '\n', ' ');  // fitted into its box
    EXPECT_EQ(why, LanguageManager::noMovesLongText);
    // Without this check the comparison above would also pass if both texts were empty.
    EXPECT_FALSE(LanguageManager::noMovesLongText.empty());
    // The price and its coin are objects of their own beside the button, so hiding the button
    // doesn't hide them.
    for (const char* part : {"ContinuePriceText", "dodaci novi_3"})
        EXPECT_FALSE(engine::GameObject::Find(part)->GetComponent<engine::Renderer>()->enabled) << part;
}

}  // namespace
