#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/ShippedGame.h"

namespace {

// The wallet of a player with coins saved, in each scene as the game starts in it.
using WalletGame = ShippedGame;

// A coin change starts from the saved balance, never from the first-install 300.
TEST_F(WalletGame, EachSceneShowsTheSavedBalanceAndALifeBoughtThereCostsFromIt) {
    for (const SceneStart& c : kSceneStarts) {
        SCOPED_TRACE(c.scene);
        savedSettings = "choosenLanguage=string:_en\ncoins=int:5000\nLIVES=int:3\n";
        arguments = c.arguments;
        road.clear();
        const std::vector<Line> start = ObjectsAt(c.ready);
        EXPECT_EQ(TextOf(start, "CoinManager/coinsText"), "5000");
        int64_t frame = TapOn(start, "addLife", c.ready + 1) + 60;
        frame = TapOn("buyLife", frame) + 30;
        const std::string out = RunTo(frame, {"objects", "prefs"});
        const std::string prefs = Block(out, "prefs", frame);
        EXPECT_EQ(Value(prefs, "coins"), "int:4950");
        EXPECT_EQ(Value(prefs, "LIVES"), "int:4");
        EXPECT_EQ(TextOf(Objects(Block(out, "objects", frame)), "CoinManager/coinsText"), "4950");
    }
}

TEST_F(WalletGame, AFirstInstallStartsWithThreeHundredCoinsSaved) {
    savedSettings = "choosenLanguage=string:_en\n";
    const std::string out = RunTo(30, {"objects", "prefs"});
    EXPECT_EQ(TextOf(Objects(Block(out, "objects", 30)), "CoinManager/coinsText"), "300");
    EXPECT_EQ(Value(Block(out, "prefs", 30), "coins"), "int:300");
}

}  // namespace
