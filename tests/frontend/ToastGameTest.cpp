#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/ShippedGame.h"

namespace {

// The toasts a player reads in each scene, offline (no game server is set).
using ToastGame = ShippedGame;

struct ToastCase {
    const char* scene;
    const char* arguments;  // how the game starts in it
    int64_t ready;          // a frame by which the scene takes taps
    float viewBottom, viewTop;
    const char* trigger;  // a button to tap, or a host message line after "message "
    const char* text;
};

const ToastCase kToasts[] = {
    {"Intro", "", 100, -8, 8, "AddCoins", "No Connection"},
    {"MAPA scena", "--scene 'MAPA scena'", 150, -8, 8, "ShopButtons/AddCoins", "No Connection"},
    {"GameScene", "--scene GameScene --world 1 --level 8", 400, -4, 14, "ShopButtons/AddCoins", "No Connection"},
    {"Intro", "", 100, -8, 8, "ServerManager LoginFinished false", "Login error!"},
    {"MAPA scena", "--scene 'MAPA scena'", 150, -8, 8, "ServerManager LoginFinished false", "Login error!"},
    {"GameScene", "--scene GameScene --world 1 --level 8", 400, -4, 14, "ServerManager LoginFinished false",
     "Login error!"},
};

TEST_F(ToastGame, AToastRisesIntoTheViewWithItsTextAndLeavesAgain) {
    for (const ToastCase& c : kToasts) {
        SCOPED_TRACE(std::string(c.scene) + ": " + c.text);
        savedSettings = "choosenLanguage=string:_en\n";
        arguments = c.arguments;
        road.clear();
        const std::string trigger = c.trigger;
        int64_t frame = c.ready + 1;
        if (trigger.find(' ') == std::string::npos) {
            frame = TapOn(ObjectsAt(c.ready), trigger, frame);
        } else {
            road += "at " + std::to_string(frame) + " message " + trigger + "\n";
        }

        const int64_t showing = frame + 30;
        const std::vector<Line> shown = ObjectsAt(showing);
        EXPECT_EQ(TextOf(shown, "SystemMessaging/Poruka/Poruka tekst"), c.text);
        const Line* toast = Shown(shown, "SystemMessaging");
        const Line* bar = Shown(shown, "SystemMessaging/Poruka");
        ASSERT_TRUE(toast && bar);
        EXPECT_EQ(bar->y, toast->y) << "the toast has not risen";
        EXPECT_GT(bar->y - 0.6f, c.viewBottom);
        EXPECT_LT(bar->y + 0.6f, c.viewTop);

        const int64_t gone = frame + 240;
        const Line* left = Shown(ObjectsAt(gone), "SystemMessaging/Poruka");
        ASSERT_NE(left, nullptr);
        EXPECT_LT(left->y + 0.6f, c.viewBottom) << "the toast stays in the view";
    }
}

}  // namespace
