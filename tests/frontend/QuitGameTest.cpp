#include <gtest/gtest.h>

#include <string>

#include "tests/support/ShippedGame.h"

namespace {

// Quitting from the start screen ends the game program at that frame, with the snapshot that the
// lives' clock catches up from saved.
using QuitGame = ShippedGame;

TEST_F(QuitGame, ExitAndTheBackKeyEndTheRunWithTheSnapshotSaved) {
    const struct {
        const char* how;
        bool byButton;
    } cases[] = {{"the options' Exit", true}, {"the back key", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        savedSettings = "choosenLanguage=string:_en\nLIVES=int:3\n";
        road.clear();
        arguments.clear();
        int64_t quit = 150;
        if (c.byButton) {
            const int64_t open = TapOn("Options", 100);
            quit = TapOn("OptionsMenu/ButtonExit", open + 40) - 1;  // acts at the release
        } else {
            road += "at " + std::to_string(quit) + " key back\n";
        }
        // The run is asked to go far past the quit; the dump at its end shows where it stopped.
        arguments = "--dump prefs";
        const std::string out = RunTo(quit + 500, {});
        const std::string heading = "== prefs @" + std::to_string(quit) + "\n";
        EXPECT_NE(out.find(heading), std::string::npos) << out;
        const std::string saved = "\n" + ReadFile(dir / "prefs.txt");
        for (const char* key : {"dayM=", "monthM=", "yearM=", "hoursM=", "minutesM=", "secondsM=", "count=float:"})
            EXPECT_NE(saved.find(std::string("\n") + key), std::string::npos) << key << " in\n" << saved;
        EXPECT_NE(saved.find("\nLIVES=int:3\n"), std::string::npos) << saved;
        EXPECT_NE(Block(out, "prefs", quit).find("dayM="), std::string::npos);
    }
}

}  // namespace
