#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/SceneInventory.h"
#include "tests/support/ShippedGame.h"

namespace {

// The map as a player reaches it, from the start scene's Play, through the shipped scenes.
class ShippedMap : public ShippedGame {
protected:
    void SetUp() override {
        ShippedGame::SetUp();
        savedSettings = "choosenLanguage=string:_en\n";
    }
    // Taps Play and returns the frame at which the map stands, outside every world.
    int64_t ToTheMap() { return TapOn("ButtonPlay", 100) + 300; }
    // Steps the planet strip `slots` to the right with its arrow, each step left to arrive.
    int64_t StepRight(int slots, int64_t frame) {
        for (int i = 0; i < slots; ++i) frame = TapOn("ButtonRight", frame) + 60;
        return frame;
    }
};

// A locked planet answers a tap with its hint, which waits half way for the next tap.
TEST_F(ShippedMap, ALockedPlanetAnswersATapWithItsHint) {
    int64_t frame = StepRight(1, ToTheMap());
    const std::vector<Line> locked = ObjectsAt(frame);
    ASSERT_NE(Shown(locked, "Mapa Svetovi_2/1Mapa zakljucana planeta"), nullptr) << "world 2 is open";
    const Line* hidden = Shown(locked, "dodaci novi_4/hint");
    ASSERT_NE(hidden, nullptr);
    EXPECT_LT(hidden->y, -10.0f) << "the hint waits below the screen";

    frame = TapOn(locked, "Mapa Svetovi_2", frame + 1) + 90;
    const std::vector<Line> hint = ObjectsAt(frame);
    const Line* shown = Shown(hint, "dodaci novi_4/hint");
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(std::abs(shown->x) < 4.5f && std::abs(shown->y) < 8)
        << "the hint pauses on the screen, not at " << shown->x << "," << shown->y;
    EXPECT_NE(TextOf(hint, "zakljucanText").find("locked"), std::string::npos) << TextOf(hint, "zakljucanText");

    // The next tap lets it go on and leave.
    road += "at " + std::to_string(frame + 1) + " tap 0 6\n";
    frame += 120;
    const std::vector<Line> after = ObjectsAt(frame);
    const Line* gone = Shown(after, "dodaci novi_4/hint");
    ASSERT_NE(gone, nullptr);
    EXPECT_LT(gone->y, -10.0f) << "the hint left after the tap";
}

// Every clip event the start scene's and the map's inventories name is raised on the way from the
// start to a tap on a locked planet, but the three-star help's pause: only a world's upgrade
// plays that clip (the next test).
TEST_F(ShippedMap, EveryEventOfTheStartSceneAndTheMapIsRaisedOnTheWayToALockedPlanet) {
    int64_t frame = StepRight(1, ToTheMap());
    frame = TapOn(ObjectsAt(frame), "Mapa Svetovi_2", frame + 1) + 120;
    const std::string raised = Block(RunTo(frame, {"events"}), "events", frame);
    EXPECT_EQ(scene_inventory::Unraised("Intro", raised), std::vector<std::string>{});
    EXPECT_EQ(scene_inventory::Unraised("MAPA scena", raised), std::vector<std::string>{"dodaci novi_5 | PauseAtHalf"});
}

// The last level of world 1 won in its one move and left by Next: the map plays the world's
// three-star upgrade, whose help clip raises its pause.
TEST_F(ShippedMap, AWorldsUpgradeRaisesTheThreeStarHelpsPause) {
    std::filesystem::create_directories(dir / "overlay" / "Tables");
    std::ofstream(dir / "overlay" / "Tables" / "TableLevel20.txt")
        << "5\n5\n5\nRRRRR\nRRRRR\nRRRRR\nRRRRR\nRRRRR\nScoreInTurns\n10\n20\n30\n1\n";
    // No run on it, and one move: red (2, 3) up next to the two reds of the top row.
    std::ofstream(dir / "board.txt")
        << "RR RR OR PR YR\nYR OR RR YR OR\nOR PR YR OR PR\nPR YR OR PR YR\nYR OR PR YR OR\n";
    savedSettings += "world1star20=int:0\n";
    arguments = "--world 1 --level 20 --assets " + Quote((dir / "overlay").string());
    road = "at 150 paintboard " + (dir / "board.txt").string() + "\nat 152 drag cell 2 3 cell 2 4\n";
    const int64_t next = TapOn("Interfejs Gameplay_Kraj win/ButtonNext", 1650);
    const int64_t end = next + 900;
    const std::string raised = Block(RunTo(end, {"events"}), "events", end);
    EXPECT_NE(raised.find("dodaci novi_5 | PauseAtHalf\n"), std::string::npos) << raised;
}

// The strip's last slot asks the host to open the promotion link in the browser.
TEST_F(ShippedMap, TheLastSlotOfTheStripOpensThePromotionLink) {
    const int64_t frame = StepRight(11, ToTheMap());
    const int64_t tapped = TapOn(ObjectsAt(frame), "Mapa Svetovi_12", frame + 1);
    const std::string host = Block(RunTo(tapped + 5, {"host"}), "host", tapped + 5);
    const std::string link = "OpenURL|https://track.example.net/";
    const size_t at = host.find(link);
    ASSERT_NE(at, std::string::npos) << host;
    // One token of 86 Base64url characters.
    const std::string token = host.substr(at + link.size(), host.find('\n', at) - at - link.size());
    EXPECT_EQ(token.size(), 86u) << token;
    EXPECT_EQ(token.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_"),
              std::string::npos)
        << token;
    EXPECT_EQ(Log().find("outside link"), std::string::npos);
}

// The map's popups play their sounds from the map's own sound objects.
TEST_F(ShippedMap, ThePopupsFindTheirSounds) {
    struct Case {
        const char* coins;
        const char* shown;  // what the life button opens
        const char* closedWith;
    };
    const Case cases[] = {
        {"0", "inAppScreen", "inAppScreen/cancel"},  // too few coins for a life: the coin shop
        {"1000", "Srce Kupovna", ""},                // the heart shop, left by a tap beside it
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        road.clear();
        savedSettings = "choosenLanguage=string:_en\nLIVES=int:4\ncoins=int:" + std::string(c.coins) + "\n";
        int64_t frame = ToTheMap();
        frame = TapOn(ObjectsAt(frame), "addLife", frame + 1) + 60;
        const std::vector<Line> popup = ObjectsAt(frame);
        const Line* shown = Shown(popup, c.shown);
        ASSERT_NE(shown, nullptr);
        EXPECT_TRUE(std::abs(shown->x) < 1 && std::abs(shown->y) < 3)
            << c.shown << " at " << shown->x << "," << shown->y;
        if (*c.closedWith)
            frame = TapOn(popup, c.closedWith, frame + 1);
        else
            road += "at " + std::to_string(++frame) + " tap 0 -7.9\n";
        RunTo(frame + 60, {});
        EXPECT_EQ(Log().find("No sound object"), std::string::npos) << Log();
    }
}

}  // namespace
