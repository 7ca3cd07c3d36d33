// The booster buttons tapped as a player taps them, with the wallet and the board followed
// through the dumps.
#include <gtest/gtest.h>

#include <string>

#include "engine/BoxCollider.h"
#include "services/CoinManager.h"
#include "tests/levelflow/GameSceneFixture.h"

namespace {

using Kind = GemTypeEnum;

class Boosters : public GameSceneFixture {
protected:
    // The wallet is set last, so a test begins with exactly this amount whatever the load and the
    // settling frames did to it.
    void Start(int coins, const std::vector<std::string>& board = kQuietBoard) {
        ASSERT_NE(Load(3, 3, QuietTable()), nullptr);
        Paint(board);
        Play("", 2);
        ASSERT_TRUE(InGameManager::potezDozvoljen);
        CoinManager::coins = coins;
    }

    // A tap on the collider of a named object, then frames until the board rests.
    void Tap(const char* name) {
        engine::GameObject* button = engine::GameObject::Find(name);
        ASSERT_NE(button, nullptr) << name;
        // The script's tap takes either a point, as here, or "cell column row", as in TapCell;
        // both end in TapAt.
        const engine::Vector3 at = button->transform().position();
        TapAt(std::to_string(at.x) + " " + std::to_string(at.y));
    }
    void TapCell(int column, int row) { TapAt("cell " + std::to_string(column) + " " + std::to_string(row)); }
    void TapAt(const std::string& point) {
        // Script frames are absolute counts, so the tap is set for the next frame to run.
        Play("at " + std::to_string(engine::Time::frameCount + 1) + " tap " + point + "\n", 3);
        Rest();
    }
    // A pending OdlozeniKill has to be waited for by name: between the hammer's tap and its hit
    // nothing moves, and the board would pass for resting. The cap of 600 frames is ten seconds of
    // play at 60 frames a second.
    void Rest() {
        for (int frame = 0;
             frame < 600 && (!InGameManager::potezDozvoljen || root->shuffling ||
                             !InGameManager::brojLopticaKojeSeKrecu.empty() || root->IsInvoking("OdlozeniKill"));
             ++frame)
            Play("", 1);
        Play("", 2);
    }
    // Plays the one known move of kQuietBoard, so that board must be standing; after a reshuffle
    // it has to be painted again first.
    void ValidMove() {
        Drag(2, 3, 2, 4);
        for (int frame = 0; frame < 600 && !InGameManager::potezDozvoljen; ++frame) Play("", 1);
        Play("", 2);
    }

    // A button that is not found counts as unusable, the same as one whose collider is off.
    static bool Usable(const char* button) {
        auto* collider = Extensions::Find<engine::BoxCollider>(button);
        return collider && collider->enabled;
    }
};

TEST_F(Boosters, MakeSpecialTurnsOnePieceIntoAColourBombOnceWhileOneStands) {
    Start(300);
    Tap("MakeButton");
    // The price is 110: 300 - 110 = 190.
    EXPECT_EQ(CoinManager::coins, 190);
    EXPECT_EQ(CountKind(Kind::SpecialSuper), 1);
    EXPECT_EQ(State("numberOfSpecial"), "1");
    EXPECT_FALSE(Usable("MakeButton"));
    // The direct call goes round the disabled collider, so the refusal has to come from the method
    // itself.
    root->MakeButton();  // as a tap would, were the button not greyed
    EXPECT_EQ(CoinManager::coins, 190);
    EXPECT_EQ(CountKind(Kind::SpecialSuper), 1);
}

TEST_F(Boosters, MakeSpecialChargesNothingWhenNoPieceCanBeTurned) {
    // Stones and two stripes: the stripes' swap is the board's one move.
    std::vector<std::string> board(5, "L1 L1 L1 L1 L1");
    // Paint takes the top row first, so index 4 is row 0 and the stripes stand at (0, 0) and (1,
    // 0).
    board[4] = "RV RH L1 L1 L1";
    Start(300, board);
    Tap("MakeButton");
    EXPECT_EQ(CoinManager::coins, 300);
    EXPECT_EQ(State("numberOfSpecial"), "0");
    EXPECT_TRUE(Usable("MakeButton"));
}

TEST_F(Boosters, MakeSpecialWithTooFewCoinsChangesNothing) {
    Start(109);
    Tap("MakeButton");
    EXPECT_EQ(CoinManager::coins, 109);
    EXPECT_EQ(CountKind(Kind::SpecialSuper), 0);
}

// A button with a wallet one coin below its price: 49 of 50, 199 of 200 and 109 of 110.
struct ShortWallet {
    const char* button;
    int coins;
};
class BoosterShortWallet : public Boosters, public ::testing::WithParamInterface<ShortWallet> {};

TEST_P(BoosterShortWallet, ChargesNothingAndOpensTheCoinShop) {
    const ShortWallet c = GetParam();
    Start(c.coins);
    // Checked before the tap, so that the shop found open afterwards was opened by it.
    ASSERT_FALSE(root->inAppOut);
    Tap(c.button);
    EXPECT_EQ(CoinManager::coins, c.coins);
    EXPECT_TRUE(root->inAppOut);
    EXPECT_EQ(State("shuffleInThisMove"), "false");
    EXPECT_EQ(State("killSwitch"), "false");
}

// The button's name becomes part of the test's name, so each button can appear once and must be
// made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Boosters, BoosterShortWallet,
                         ::testing::Values(ShortWallet{"ShuffleButton", 49}, ShortWallet{"KillOneButton", 199},
                                           ShortWallet{"MakeButton", 109}),
                         [](const auto& info) { return std::string(info.param.button); });

TEST_F(Boosters, TheReshuffleIsBoughtOncePerMove) {
    Start(300);
    Tap("ShuffleButton");
    EXPECT_EQ(CoinManager::coins, 250);
    EXPECT_EQ(State("shuffleInThisMove"), "true");
    EXPECT_FALSE(Usable("ShuffleButton"));
    // Called past the greyed button: a second purchase in the same move would leave 200.
    root->ShuffleButton();
    EXPECT_EQ(CoinManager::coins, 250);
    // The board takes the next move once the reshuffle and its scan are over.
    for (int frame = 0; frame < 600 && !root->TakesSwap(); ++frame) Play("", 1);
    Paint(kQuietBoard);  // the reshuffled board again the one with the known move
    // A completed move, not the end of the reshuffle, is what makes the booster available again.
    ValidMove();
    EXPECT_EQ(State("shuffleInThisMove"), "false");
    EXPECT_TRUE(Usable("ShuffleButton"));
}

TEST_F(Boosters, TheHammerArmsFromItsPriceAndItsHitTakesThePieceAfterItsDelay) {
    struct Case {
        int coins;
        bool arms;
    };
    for (const Case c : {Case{199, false}, Case{200, true}}) {
        std::vector<std::string> board = kQuietBoard;
        // A cell takes three characters with its space, so offset 12 is column 4, and text row 0
        // is board row 4.
        board[0].replace(12, 2, "L3");  // a three-layer stone at (4, 4), off the board's one move
        Start(c.coins, board);
        Tap("KillOneButton");
        EXPECT_EQ(State("killSwitch"), c.arms ? "true" : "false") << c.coins;
        if (!c.arms) continue;
        // Played without TapCell, whose Rest would run on until the hit had landed and hide the
        // state in between.
        Play("at " + std::to_string(engine::Time::frameCount + 1) + " tap cell 4 4\n", 3);
        EXPECT_EQ(State("killSwitch"), "false");
        EXPECT_NE(At(4, 4), nullptr);  // the hit lands after its delay
        Rest();
        EXPECT_EQ(CoinManager::coins, 0);
        // One hit takes all three layers: the cell is refilled with a piece that is no stone,
        // rather than holding a stone of fewer layers.
        EXPECT_NE(At(4, 4)->tipLoptice.gemType, Kind::Stone3);
        EXPECT_FALSE(At(4, 4)->tipLoptice.IsStone());
    }
}

// Frozen or not, an armed countdown bomb the hammer takes is no longer counted nor ticked.
TEST_F(Boosters, TheHammerOnAnArmedCountdownBombTakesItsCountAndItsHandler) {
    for (const char* bomb : {"OU", "OK"}) {
        std::vector<std::string> board = kQuietBoard;
        board[4].replace(12, 2, bomb);  // at (4, 0)
        Start(300, board);
        // Arming gives the bomb its count of 5 and enters it in the totals checked below, which
        // have to come back to 0.
        At(4, 0)->ActivateBomb(5);
        ASSERT_EQ(State("bombOnScreen"), "1") << bomb;
        Tap("KillOneButton");
        TapCell(4, 0);
        EXPECT_EQ(CoinManager::coins, 100) << bomb;
        EXPECT_EQ(CountKind(Kind::KillerBomb) + CountKind(Kind::FrozenKillerBomb), 0) << bomb;
        // State gives an empty string for a name that is not in the dump, so this expects the
        // bomb's entry to be gone, not to read zero.
        EXPECT_EQ(State("bombValue[4:0]"), "") << bomb;
        EXPECT_EQ(State("bombOnScreen"), "0") << bomb;
        EXPECT_EQ(State("EndOfMove"), "0") << bomb;
    }
}

// Arming needs 200 coins in the wallet but takes none; the price is paid when a piece is hit.
TEST_F(Boosters, TheHammerTappedAgainDisarmsWithoutCharge) {
    Start(300);
    Tap("KillOneButton");
    Tap("KillOneButton");
    EXPECT_EQ(State("killSwitch"), "false");
    EXPECT_EQ(CoinManager::coins, 300);
}

TEST_F(Boosters, TheDelayedHitLeavesAPieceClearedMeanwhileAlone) {
    Start(300);
    GemScript* piece = At(1, 1);
    root->zapamcenKlik = &piece->gameObject();
    piece->markedForDestroy = true;  // taken by a cascade in the 0.3 s
    // Called directly instead of waiting for the delay, with the remembered target set by hand
    // above. The piece must not go on the moving list a second time, yet the check for holes is
    // still requested.
    root->OdlozeniKill();
    EXPECT_EQ(InGameManager::brojLopticaKojeSeKrecu.size(), 0u);
    EXPECT_EQ(State("proveriRupe"), "true");
}

}  // namespace
