// A swap is taken only on a board at rest: a drag made while the board is busy (a reshuffle, a
// restart, a dig scroll, a pause, a scan still due, a piece still moving, a rocket about to
// explode) or under a popup swaps nothing and spends no move, and the same drag is taken once the
// board rests and the popup has gone.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/Animator.h"
#include "engine/PrefsStore.h"
#include "levelflow/LevelScreens.h"
#include "levelflow/ShopPopups.h"
#include "services/NotificationManager.h"
#include "tests/levelflow/GameSceneFixture.h"

namespace {

class SwapAtRest;

struct BusyCase {
    const char* name;
    std::function<void(SwapAtRest&)> enter;
    std::function<void(SwapAtRest&)> leave;
};

class SwapAtRest : public GameSceneFixture, public ::testing::WithParamInterface<BusyCase> {
public:
    using GameSceneFixture::Play;
    void Key() { Play("at " + std::to_string(engine::Time::frameCount + 1) + " key back\n", 2); }
    InGameManager& Root() const { return *root; }
    GemScript& Piece(int column, int row) const { return *At(column, row); }
    ShopPopups Popups() const { return {root->inAppOut, root->kupovinaSrca}; }
    // Taps an object of a popup where it stands, then lets the popup's clip play out.
    void Tap(const char* popup, const char* button) {
        engine::GameObject* parent = engine::GameObject::Find(popup);
        ASSERT_NE(parent, nullptr) << popup;
        engine::Transform* found = parent->transform().Find(button);
        ASSERT_NE(found, nullptr) << popup << "/" << button;
        const engine::Vector3 at = found->position();
        Play("at " + std::to_string(engine::Time::frameCount + 1) + " tap " + std::to_string(at.x) + " " +
                 std::to_string(at.y) + "\n",
             40);
    }
    // Shows a popup as its own opening does, and lets it slide in.
    void Show(const char* popup, const char* state) {
        LevelScreens::PlayState(popup, state);
        Play("", 40);
    }
};

void Nothing(SwapAtRest&) {}

TEST_P(SwapAtRest, ADragOnABusyBoardSwapsNothingAndTheSameDragIsTakenAtRest) {
    StartQuiet({});
    const std::string board = root->BoardDump();
    const int moves = InGameManager::movesSoFar;
    GetParam().enter(*this);
    // Red (2, 3) up next to the two reds of the top row: the quiet board's one move.
    Drag(2, 3, 2, 4);
    EXPECT_EQ(InGameManager::movesSoFar, moves) << "a move was spent";
    EXPECT_FALSE(root->proveriLanceSmall) << "the pair was swapped";
    GetParam().leave(*this);
    for (int frame = 0; frame < 600 && !root->TakesSwap(); ++frame) Play("", 1);
    ASSERT_TRUE(root->TakesSwap());
    EXPECT_EQ(root->BoardDump(), board);
    Play("", 60);  // a screen that went away has left
    Drag(2, 3, 2, 4);
    EXPECT_EQ(InGameManager::movesSoFar, moves - 1);
}

INSTANTIATE_TEST_SUITE_P(
    BusyBoards, SwapAtRest,
    ::testing::Values(BusyCase{"Reshuffle", [](SwapAtRest& t) { t.Root().shuffling = true; },
                               [](SwapAtRest& t) { t.Root().shuffling = false; }},
                      BusyCase{"Restart", [](SwapAtRest& t) { t.Root().restarting = true; },
                               [](SwapAtRest& t) { t.Root().restarting = false; }},
                      BusyCase{"DigScroll", [](SwapAtRest& t) { t.Root().animatingMovement = true; },
                               [](SwapAtRest& t) { t.Root().animatingMovement = false; }},
                      BusyCase{"PausedByTheBackKey", [](SwapAtRest& t) { t.Key(); }, [](SwapAtRest& t) { t.Key(); }},
                      // The reshuffle's end asks for a scan in the same frame it gives the move back.
                      BusyCase{"ScanDue", [](SwapAtRest& t) { t.Root().proveriLance = true; }, Nothing},
                      BusyCase{
                          "PieceStillMoving",
                          [](SwapAtRest& t) { InGameManager::brojLopticaKojeSeKrecu.emplace_back(&t.Piece(0, 0)); },
                          [](SwapAtRest&) { InGameManager::brojLopticaKojeSeKrecu.clear(); }},
                      BusyCase{"RocketAboutToExplode", [](SwapAtRest& t) { t.Root().readyToFinish = true; },
                               [](SwapAtRest& t) { t.Root().readyToFinish = false; }},
                      // The popups the level shows over the board, each opened and closed as in play.
                      BusyCase{"GoalPopup",
                               [](SwapAtRest& t) {
                                   t.Root().waitForNext = true;
                                   t.Root().SetInfo();
                                   t.Play("", 90);
                               },
                               [](SwapAtRest& t) { t.Tap("Interfejs Mapa_0", "ButtonPlay"); }},
                      BusyCase{"CoinShop",
                               [](SwapAtRest& t) {
                                   t.Popups().OpenCoinShop();
                                   t.Play("", 40);
                               },
                               [](SwapAtRest& t) { t.Tap("inAppScreen", "cancel"); }},
                      BusyCase{"HeartShop",
                               [](SwapAtRest& t) {
                                   t.Popups().ShowHeartShop();
                                   t.Play("", 40);
                               },
                               [](SwapAtRest& t) { t.Root().CloseHeartShop(); }},
                      BusyCase{"DailyScreen",
                               [](SwapAtRest& t) {
                                   NotificationManager::dailyOut = true;
                                   t.Show("DailyScreen", "dailyIzlazi");
                               },
                               [](SwapAtRest& t) { t.Key(); }},
                      BusyCase{"RatePrompt", [](SwapAtRest& t) { t.Show("RateScreen", "Inapp izlazi"); },
                               [](SwapAtRest& t) { t.Show("RateScreen", "Inapp izlazi 0"); }},
                      BusyCase{"ConfirmScreen",
                               [](SwapAtRest& t) {
                                   LevelScreens::Show("ConfirmScreen", "CoinsbuY");
                                   t.Play("", 40);
                               },
                               [](SwapAtRest& t) { t.Tap("ConfirmScreen", "cancelLife"); }},
                      BusyCase{"SettingsNotice",
                               [](SwapAtRest& t) {
                                   engine::Instantiate("SettingsNotice");
                                   engine::PrefsStore::ReportProblem("Saved progress cannot be kept");
                                   t.Play("", 2);
                               },
                               [](SwapAtRest& t) { t.Tap("SettingsNotice", "settingsNoticePanel/settingsNoticeOk"); }}),
    [](const auto& info) { return std::string(info.param.name); });

using RestartInPlace = GameSceneFixture;

// The restart in place brings its new pieces in from outside the board: they move until they land.
TEST_F(RestartInPlace, TakesNoSwapWhileTheNewPiecesFlyIn) {
    StartQuiet({});
    root->StartRoutine("RestartBoard");
    int frames = 0;
    for (; frames < 600 && root->restarting; ++frames) Play("", 1);
    ASSERT_FALSE(root->restarting);
    EXPECT_FALSE(InGameManager::brojLopticaKojeSeKrecu.empty()) << "the new pieces are not on their way";
    EXPECT_FALSE(root->TakesSwap());
    for (; frames < 1200 && !root->TakesSwap(); ++frames) Play("", 1);
    EXPECT_TRUE(root->TakesSwap());
    for (int c = 0; c < root->brojKolona; ++c) {
        for (int r = 0; r < root->brojVrsta; ++r) {
            const GemScript* piece = At(c, r);
            if (piece) {
                EXPECT_EQ(piece->transform().position().y, static_cast<float>(r)) << c << ":" << r;
            }
        }
    }
}

}  // namespace
