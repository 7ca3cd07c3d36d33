#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/ShippedGame.h"

namespace {

// The road through every scene as a player goes it, start → map → a level → won → map → a level →
// start → map: every tap on the way reaches what is drawn under the finger.
class RoadReadsEveryTap : public ShippedGame {
protected:
    void SetUp() override {
        ShippedGame::SetUp();
        // World 1's first six levels won, level 7 open, world 2 bought; no coins and four lives, so
        // that the map's life button opens the coin shop.
        savedSettings = "choosenLanguage=string:_en\ncoins=int:0\nLIVES=int:4\n";
        for (int level = 1; level <= 6; ++level) savedSettings += "world1star" + std::to_string(level) + "=int:3\n";
        savedSettings += "world1star7=int:0\nworld2Unlocked=int:3\nSvetOtkljucan2=int:1\nworld2star1=int:0\n";
    }

    struct Screen {
        std::vector<Line> objects;
        std::string cameras;
    };
    Screen ScreenAt(int64_t frame) {
        const std::string out = RunTo(frame, {"objects", "cameras"});
        return {Objects(Block(out, "objects", frame)), Block(out, "cameras", frame)};
    }
    // The line of the camera on that object in the cameras dump, without the object's name.
    static std::string CameraOf(const Screen& screen, const std::string& object) {
        std::istringstream in(screen.cameras);
        for (std::string line; std::getline(in, line);)
            if (line.starts_with(object + " pos=")) return line.substr(object.size() + 1);
        return "<no camera on " + object + ">";
    }

    static float Width(const Line& line) { return line.box ? (*line.box)[2] - (*line.box)[0] : 0; }
    static float MiddleX(const Line& line) { return ((*line.box)[0] + (*line.box)[2]) / 2; }
    static float MiddleY(const Line& line) { return ((*line.box)[1] + (*line.box)[3]) / 2; }

    struct Press {
        float x, y;                // pressed here
        float releaseX, releaseY;  // and released here the next frame
    };
    static int64_t FrameOf(size_t press, int64_t frame) { return frame + 1 + 2 * static_cast<int64_t>(press); }
    // Adds the presses to the road, the first at frame + 1 and one every two frames; runs it with the
    // dump `what` at each press's frame and returns the run's output. The dumps stay off the road.
    std::string PressEach(const std::vector<Press>& presses, int64_t frame, const std::string& what) {
        std::string dumps;
        for (size_t i = 0; i < presses.size(); ++i) {
            const int64_t at = FrameOf(i, frame);
            std::ostringstream line;
            line << "at " << at << " press " << presses[i].x << " " << presses[i].y << "\nat " << at + 1 << " release "
                 << presses[i].releaseX << " " << presses[i].releaseY << "\n";
            road += line.str();
            dumps += "at " + std::to_string(at) + " dump " + what + "\n";
        }
        const std::string withoutDumps = road;
        road += dumps;
        std::string out = RunTo(FrameOf(presses.size(), frame), {});
        road = withoutDumps;
        return out;
    }

    struct Cell {
        int column, row;
    };
    // The middle of every cell and the four points a quarter cell in from its corners, the board's
    // grid read from where its pieces stand.
    static std::vector<std::pair<Cell, Press>> PointsOfEveryCell(const std::vector<Line>& objects) {
        std::vector<float> xs, ys;
        for (const Line& line : objects) {
            if (!line.active || !line.path.ends_with("lopticeHolder/Loptica(Clone)")) continue;
            xs.push_back(line.x);
            ys.push_back(line.y);
        }
        const auto distinct = [](std::vector<float> values) {
            std::sort(values.begin(), values.end());
            std::vector<float> out;
            for (float v : values)
                if (out.empty() || v - out.back() > 0.1f) out.push_back(v);
            return out;
        };
        const std::vector<float> columns = distinct(xs), rows = distinct(ys);
        const float pitch = columns.size() > 1 ? columns[1] - columns[0] : 1;
        std::vector<std::pair<Cell, Press>> points;
        for (size_t c = 0; c < columns.size(); ++c)
            for (size_t r = 0; r < rows.size(); ++r)
                for (const auto& [dx, dy] : {std::pair{0.0f, 0.0f}, std::pair{-0.25f, -0.25f}, std::pair{0.25f, -0.25f},
                                             std::pair{-0.25f, 0.25f}, std::pair{0.25f, 0.25f}}) {
                    const float x = columns[c] + dx * pitch, y = rows[r] + dy * pitch;
                    points.push_back({{static_cast<int>(c), static_cast<int>(r)}, {x, y, x, y}});
                }
        return points;
    }

    // Presses every point of every cell of the 9 × 9 level on the screen at `frame`: each press picks
    // the piece of its cell. Returns the frame after the last release.
    int64_t ExpectEveryCellPicked(int64_t frame, const std::string& where) {
        const std::vector<std::pair<Cell, Press>> points = PointsOfEveryCell(ObjectsAt(frame));
        EXPECT_EQ(points.size(), 9u * 9u * 5u) << where << ": the board's pieces do not stand on a 9 x 9 grid";
        std::vector<Press> presses;
        presses.reserve(points.size());
        for (const auto& point : points) presses.push_back(point.second);
        const std::string out = PressEach(presses, frame, "pressed");
        int missed = 0;
        for (size_t i = 0; i < points.size(); ++i) {
            const std::string pressed = Block(out, "pressed", FrameOf(i, frame));
            const auto& [cell, press] = points[i];
            const std::string expected = std::to_string(cell.column) + ":" + std::to_string(cell.row);
            if (Value(pressed, "clickedOn.polozajUmatrici") != expected && ++missed <= 5)
                ADD_FAILURE() << where << ": a press at " << press.x << "," << press.y << " in cell " << expected
                              << " picked " << Value(pressed, "clickedOn") << " "
                              << Value(pressed, "clickedOn.polozajUmatrici");
        }
        EXPECT_EQ(missed, 0) << where << ": presses that picked another cell or none";
        return FrameOf(presses.size(), frame);
    }

    // The script's `cell C R` reaches the piece of that cell.
    int64_t ExpectScriptCellsPicked(int64_t frame, const std::string& where) {
        for (const auto& [column, row] :
             {std::pair{0, 0}, std::pair{8, 0}, std::pair{0, 8}, std::pair{8, 8}, std::pair{4, 4}, std::pair{0, 1}}) {
            const std::string cell = "cell " + std::to_string(column) + " " + std::to_string(row);
            road += "at " + std::to_string(frame + 1) + " press " + cell;
            road += "\nat " + std::to_string(frame + 2) + " release " + cell + "\n";
            const std::string pressed = Block(RunTo(frame + 1, {"pressed"}), "pressed", frame + 1);
            EXPECT_EQ(Value(pressed, "clickedOn.polozajUmatrici"), std::to_string(column) + ":" + std::to_string(row))
                << where << ": a press on `" << cell << "`";
            frame += 2;
        }
        return frame;
    }

    // The map's cameras, and its level buttons, planets, shop buttons and popups, as in `first`.
    static void ExpectMapAsOnFirstEntry(const Screen& first, const Screen& now, const std::string& where) {
        for (const char* camera : {"Main Camera", "Camera"})
            EXPECT_EQ(CameraOf(now, camera), CameraOf(first, camera)) << where << ": the camera on " << camera;
        for (const Line& line : first.objects) {
            if (!line.active || !IsMapTarget(line.path)) continue;
            const Line* shown = Shown(now.objects, line.path);
            ASSERT_NE(shown, nullptr) << where << ": " << line.path << " is not shown";
            EXPECT_TRUE(std::abs(shown->x - line.x) < 0.01f && std::abs(shown->y - line.y) < 0.01f)
                << where << ": " << line.path << " at " << shown->x << "," << shown->y << ", first at " << line.x << ","
                << line.y;
        }
    }
    static bool IsMapTarget(const std::string& path) {
        for (const char* part : {"/nivo", "Mapa Svetovi_", "AddCoins", "addLife", "inAppScreen", "zivot kupovina",
                                 "DailyScreen", "RateScreen", "ConfirmScreen"})
            if (path.find(part) != std::string::npos) return true;
        return false;
    }

    // Presses each named object shown with a collider on the screen at the middle of its collider,
    // and releases it away from the object, so that nothing is triggered: each shrinks under the
    // finger. Returns the frame after the last release.
    int64_t ExpectPressedWhereShown(const std::vector<Line>& lines, const std::vector<std::string>& names,
                                    int64_t frame, const std::string& where) {
        std::vector<const Line*> targets;
        std::vector<Press> presses;
        for (const std::string& name : names) {
            const Line* shown = Shown(lines, name);
            if (!shown || !shown->box || std::abs(MiddleX(*shown)) > 4.4f || std::abs(MiddleY(*shown)) > 7.9f) continue;
            targets.push_back(shown);
            presses.push_back({MiddleX(*shown), MiddleY(*shown), MiddleX(*shown) + 3, MiddleY(*shown) + 3});
        }
        EXPECT_FALSE(targets.empty()) << where << ": nothing to press";
        const std::string out = PressEach(presses, frame, "objects");
        for (size_t i = 0; i < targets.size(); ++i) {
            const std::vector<Line> atPress = Objects(Block(out, "objects", FrameOf(i, frame)));
            const Line* pressed = Shown(atPress, targets[i]->path);
            EXPECT_TRUE(pressed && Width(*pressed) < 0.99f * Width(*targets[i]))
                << where << ": a press on the middle of " << targets[i]->path << " at " << presses[i].x << ","
                << presses[i].y << " did not reach it";
        }
        return FrameOf(presses.size(), frame);
    }
    // The level buttons, the planets (but that of the world the map is inside) and the shop buttons.
    int64_t ExpectMapHits(const std::vector<Line>& lines, int insideWorld, int64_t frame, const std::string& where) {
        std::vector<std::string> names;
        for (int level = 1; level <= 20; ++level) names.push_back("Nivoi/nivo" + std::to_string(level));
        for (int world = 1; world <= 12; ++world)
            if (world != insideWorld) names.push_back("Mapa Svetovi_" + std::to_string(world));
        names.insert(names.end(), {"AddCoins", "addLife"});
        return ExpectPressedWhereShown(lines, names, frame, where);
    }
    int64_t ExpectCoinShopHits(const std::vector<Line>& lines, int64_t frame, const std::string& where) {
        std::vector<std::string> names;
        for (const char* button : {"cancel", "small", "medium", "large", "mega", "giga", "tera", "freeCoinsCms",
                                   "getJarCoins", "SponsorPayCoins", "tapJoyCoins", "fortumo"})
            names.push_back(std::string("inAppScreen/") + button);
        return ExpectPressedWhereShown(lines, names, frame, where);
    }

    // The start scene's buttons where a cold start shows them; what the map and the levels keep
    // across scenes takes nothing from it: the curtain's camera is off and the level's curtain waits
    // open outside the view.
    static void ExpectStartAsOnAColdStart(const Screen& cold, const Screen& now) {
        for (const Line& line : cold.objects) {
            if (!line.active || !line.box) continue;
            const Line* shown = Shown(now.objects, line.path);
            ASSERT_NE(shown, nullptr) << line.path << " is not shown on the start screen after the map";
            EXPECT_EQ(shown->box, line.box) << line.path << " moved on the start screen after the map";
        }
        EXPECT_TRUE(CameraOf(now, "Camera").ends_with(" off")) << CameraOf(now, "Camera");
        for (const char* half : {"Intro2(Clone)/Intro2 left", "Intro2(Clone)/Intro2 right"}) {
            const Line* shown = Shown(now.objects, half);
            ASSERT_NE(shown, nullptr) << half;
            // A half is 5.1 wide; the start screen shows 4.5 to each side of its middle at x 0.
            EXPECT_GT(std::abs(shown->x) - 2.55f, 4.5f) << half << " shows on the start screen at x " << shown->x;
        }
    }

    // Runs to `frame` and waits there for the level's win screen; returns the frame it is in.
    int64_t WinScreen(int64_t frame, std::vector<Line>& shown) {
        constexpr int64_t kBound = 20000;
        for (int64_t at = frame; at <= frame + kBound; at += 500) {
            shown = ObjectsAt(at);
            if (OnScreen(Shown(shown, "Interfejs Gameplay_Kraj win/ButtonMenu"), 0.0f, 8.0f)) return at;
        }
        ADD_FAILURE() << "no win screen";
        return frame + kBound;
    }
};

TEST_F(RoadReadsEveryTap, APressPicksTheCellUnderItInALevelStartedDirectly) {
    arguments = "--scene GameScene --world 1 --level 7";
    ExpectScriptCellsPicked(ExpectEveryCellPicked(400, "started directly"), "started directly");
}

TEST_F(RoadReadsEveryTap, FromTheStartThroughTwoLevelsAndBackEveryTapReachesWhatIsDrawn) {
    const Screen cold = ScreenAt(500);

    // The start scene's Play; the map on its first entry, from outside and inside world 1, and its
    // coin shop opened by the life button.
    int64_t frame = TapOn("ButtonPlay", 100) + 300;
    const Screen outside = ScreenAt(frame);
    frame = TapOn(outside.objects, "Mapa Svetovi_1", frame + 1) + 120;
    const Screen inside = ScreenAt(frame);
    frame = TapOn(inside.objects, "addLife", frame + 1) + 60;
    const Screen shop = ScreenAt(frame);
    road += "at " + std::to_string(frame + 1) + " key back\n";
    frame += 60;

    // Level 7 from its panel: every cell takes its presses; then it is won with a colour bomb.
    frame = TapOn(ObjectsAt(frame), "Nivoi/nivo7", frame + 1) + 120;
    frame = TapOn(ObjectsAt(frame), "ButtonPlay", frame + 1) + 250;
    frame = ExpectEveryCellPicked(frame, "level 7 from the map");
    road += "at " + std::to_string(frame + 1) +
            " paintboard " GEMFALL_FIXTURE_DIR "/worldmap/level1-7-colour-bomb.txt\n"
            "at " +
            std::to_string(frame + 60) + " drag cell 4 5 cell 4 4\n";
    std::vector<Line> won;
    frame = WinScreen(frame + 800, won);
    frame = TapOn(won, "Interfejs Gameplay_Kraj win/ButtonMenu", frame + 1) + 400;

    // Back on the map, inside world 1 again, and its coin shop.
    const Screen back = ScreenAt(frame);
    ExpectMapAsOnFirstEntry(inside, back, "back from a won level");
    frame = ExpectMapHits(back.objects, 1, frame, "back from a won level");
    frame = TapOn(ObjectsAt(frame), "addLife", frame + 1) + 60;
    const Screen shopAgain = ScreenAt(frame);
    ExpectMapAsOnFirstEntry(shop, shopAgain, "the coin shop after a level");
    frame = ExpectCoinShopHits(shopAgain.objects, frame, "the coin shop after a level");
    road += "at " + std::to_string(frame + 1) + " key back\n";
    frame += 60;

    // Level 8, its cells and the script's cells, then out through the pause screen.
    frame = TapOn(ObjectsAt(frame), "Nivoi/nivo8", frame + 1) + 120;
    frame = TapOn(ObjectsAt(frame), "ButtonPlay", frame + 1) + 250;
    frame = ExpectEveryCellPicked(frame, "level 8 after a won level");
    frame = ExpectScriptCellsPicked(frame, "level 8 after a won level");
    frame = TapOn(ObjectsAt(frame), "ButtonPause", frame + 1) + 90;
    frame = TapOn(ObjectsAt(frame), "Interfejs Gameplay_pauza/ButtonMenu", frame + 1) + 400;
    ExpectMapAsOnFirstEntry(inside, ScreenAt(frame), "back from the pause screen");

    // The back key leaves world 1, and again the map for the start scene; its Play leads to the map.
    road += "at " + std::to_string(frame + 1) + " key back\nat " + std::to_string(frame + 120) + " key back\n";
    frame += 620;
    const Screen start = ScreenAt(frame);
    ExpectStartAsOnAColdStart(cold, start);
    frame = TapOn(start.objects, "ButtonPlay", frame + 1) + 300;
    const Screen outsideAgain = ScreenAt(frame);
    ExpectMapAsOnFirstEntry(outside, outsideAgain, "the map after the start scene");
    ExpectMapHits(outsideAgain.objects, 0, frame, "the map after the start scene");
}

}  // namespace
