/*
 * Plays each start scene with a scripted input that raises a toast, then reads the scene's objects
 * at two later frames. The first reading must show the right text with its bar fully inside the
 * view, the second the bar below it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/ShippedGame.h"

namespace {

// The toasts a player reads in each scene, offline (no game server is set).
using ToastGame = ShippedGame;

TEST_F(ToastGame, AToastRisesIntoTheViewWithItsTextAndLeavesAgain) {
    const struct {
        const char* trigger;  // a button to tap, or a host message after "message "
        const char* text;
    } toasts[] = {{"AddCoins", "No Connection"}, {"ServerManager LoginFinished false", "Login error!"}};
    for (const SceneStart& scene : kSceneStarts) {
        for (const auto& c : toasts) {
            SCOPED_TRACE(std::string(scene.scene) + ": " + c.text);
            // Pins the language, since the expected texts are English.
            savedSettings = "choosenLanguage=string:_en\n";
            arguments = scene.arguments;
            // The script is a shared member, so input from the previous case has to go before this
            // one adds its own.
            road.clear();
            const std::string trigger = c.trigger;
            int64_t frame = scene.ready + 1;
            // A space marks a host message, which is written straight into the script; a single
            // word is a button that has to be located among the objects first.
            if (trigger.find(' ') == std::string::npos)
                frame = TapOn(ObjectsAt(scene.ready), trigger, frame);
            else
                road += "at " + std::to_string(frame) + " message " + trigger + "\n";

            const int64_t showing = frame + 30;
            const std::vector<Line> shown = ObjectsAt(showing);
            EXPECT_EQ(TextOf(shown, "SystemMessaging/Poruka/Poruka tekst"), c.text);
            const Line* toast = Shown(shown, "SystemMessaging");
            const Line* bar = Shown(shown, "SystemMessaging/Poruka");
            ASSERT_TRUE(toast && bar);
            EXPECT_EQ(bar->y, toast->y) << "the toast has not risen";
            // The same margin above and below keeps the whole bar in view, not just its centre.
            EXPECT_GT(bar->y - 0.6f, scene.viewBottom);
            EXPECT_LT(bar->y + 0.6f, scene.viewTop);

            const std::vector<Line> later = ObjectsAt(frame + 240);
            const Line* left = Shown(later, "SystemMessaging/Poruka");
            // The bar still exists after leaving; it has only moved below the view.
            ASSERT_NE(left, nullptr);
            EXPECT_LT(left->y + 0.6f, scene.viewBottom) << "the toast stays in the view";
        }
    }
}

}  // namespace
