#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/GameRun.h"

namespace {

namespace fs = std::filesystem;

// The road of one play through the game program, headless, as a player goes it: every step a tap on
// the middle of a button's collider as the objects dump shows it at that frame. The script grows a
// tap at a time; each run replays it from the start over a fresh copy of the saved settings, so the
// same seed and script reach the same frame the same way.
class RoadOfAPlay : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("gemfall-road-" + std::to_string(getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir);
    }
    void TearDown() override {
        if (!HasFailure()) fs::remove_all(dir);
    }

    // Runs the road so far up to `frame`, with `dumps` ("objects", "prefs", ...) written at that frame.
    std::string RunTo(int64_t frame, const std::vector<std::string>& dumps) {
        std::string script = road;
        for (const std::string& what : dumps) script += "at " + std::to_string(frame) + " dump " + what + "\n";
        std::ofstream(dir / "road.txt") << script;
        std::ofstream(dir / "prefs.txt") << savedSettings;
        const RunResult run =
            RunGame("--headless --seed 1 --prefs " + Quote((dir / "prefs.txt").string()) + " --script " +
                        Quote((dir / "road.txt").string()) + " --frames " + std::to_string(frame + 1),
                    dir / "err.txt");
        EXPECT_EQ(run.exitCode, 0) << ReadFile(dir / "err.txt");
        return run.out;
    }

    // The block of a dump, without its heading.
    static std::string Block(const std::string& out, std::string_view what, int64_t frame) {
        const std::string heading = "== " + std::string(what) + " @" + std::to_string(frame) + "\n";
        const size_t start = out.find(heading);
        if (start == std::string::npos) return "";
        const size_t body = start + heading.size();
        const size_t end = out.find("\n== ", body - 1);
        return out.substr(body, end == std::string::npos ? std::string::npos : end + 1 - body);
    }

    struct Line {
        std::string path;     // names from the root, "/" between
        bool active = false;  // itself and every parent
        std::optional<std::array<float, 4>> box;
        std::string text;
        float x = 0, y = 0;  // of its position
    };
    // The objects dump's lines, each with its path and whether it is active in the hierarchy.
    static std::vector<Line> Objects(const std::string& block) {
        std::vector<Line> lines;
        std::vector<std::pair<std::string, bool>> parents;  // path and activity by depth
        std::istringstream in(block);
        std::string raw;
        while (std::getline(in, raw)) {
            const size_t indent = raw.find_first_not_of(' ');
            const size_t activeAt = raw.find(" active=");
            if (indent == std::string::npos || activeAt == std::string::npos) continue;
            const size_t depth = indent / 2;
            parents.resize(depth);
            const std::string name = raw.substr(indent, activeAt - indent);
            const bool self = raw.compare(activeAt, 9, " active=1") == 0;
            Line line;
            line.path = depth == 0 ? name : parents.back().first + "/" + name;
            line.active = self && (depth == 0 || parents.back().second);
            parents.emplace_back(line.path, line.active);
            if (const size_t pos = raw.find(" pos=", activeAt); pos != std::string::npos) {
                std::istringstream numbers(raw.substr(pos + 5));
                char comma = 0;
                numbers >> line.x >> comma >> line.y;
            }
            if (const size_t box = raw.find(" box=", activeAt); box != std::string::npos) {
                std::array<float, 4> corners{};
                std::istringstream numbers(raw.substr(box + 5));
                char comma = 0;
                numbers >> corners[0] >> comma >> corners[1] >> comma >> corners[2] >> comma >> corners[3];
                if (numbers) line.box = corners;
            }
            if (const size_t text = raw.find(" text=\"", activeAt); text != std::string::npos)
                line.text = raw.substr(text + 7, raw.size() - text - 8);
            lines.push_back(std::move(line));
        }
        return lines;
    }

    // The first active object whose path ends in `name` ("parent/child" names a child).
    static const Line* Shown(const std::vector<Line>& lines, std::string_view name) {
        for (const Line& line : lines)
            if (line.active && (line.path == name || line.path.ends_with("/" + std::string(name)))) return &line;
        return nullptr;
    }
    static std::string TextOf(const std::vector<Line>& lines, std::string_view name) {
        const Line* shown = Shown(lines, name);
        return shown ? shown->text : "<" + std::string(name) + " not shown>";
    }
    // On the portrait screen the camera shows at that frame: the collider's middle within x from -4.5 to 12.5.
    static bool OnScreen(const Line* line, float left, float right) {
        if (!line || !line->box) return false;
        const float middle = ((*line->box)[0] + (*line->box)[2]) / 2;
        return middle > left && middle < right;
    }

    std::vector<Line> ObjectsAt(int64_t frame) { return Objects(Block(RunTo(frame, {"objects"}), "objects", frame)); }

    // Adds a tap on the middle of the shown button's collider in `lines` at `frame`; returns the frame
    // after the tap's release.
    int64_t TapOn(const std::vector<Line>& lines, std::string_view button, int64_t frame) {
        const Line* shown = Shown(lines, button);
        EXPECT_TRUE(shown && shown->box) << button << " has no shown collider before frame " << frame;
        if (!shown || !shown->box) return frame;
        const auto& box = *shown->box;
        std::ostringstream tap;
        tap << "at " << frame << " tap " << (box[0] + box[2]) / 2 << " " << (box[1] + box[3]) / 2 << "\n";
        road += tap.str();
        return frame + 2;
    }
    // Runs to `frame`, and taps the button as the objects dump shows it there at the next frame.
    int64_t TapOn(std::string_view button, int64_t frame) { return TapOn(ObjectsAt(frame), button, frame + 1); }

    static std::string Value(const std::string& block, std::string_view key) {
        const std::string prefix = std::string(key) + "=";
        std::istringstream in(block);
        std::string line;
        while (std::getline(in, line))
            if (line.starts_with(prefix)) return line.substr(prefix.size());
        return "<no " + std::string(key) + ">";
    }

    fs::path dir;
    std::string savedSettings;
    std::string road;
};

TEST_F(RoadOfAPlay, StartSceneToAWonLevelAndBackToTheMapThatOpensTheNextWorld) {
    // A player whose language is chosen; world 1's first six levels won with three stars each (the
    // tutorial's plays) and the second level of world 2 holding a star from progress synced from
    // another phone: level 7's first star makes 20, world 2's threshold.
    savedSettings = "choosenLanguage=string:_en\n";
    for (int level = 1; level <= 6; ++level) savedSettings += "world1star" + std::to_string(level) + "=int:3\n";
    savedSettings += "world1star7=int:0\nworld2star2=int:1\n";

    // The start scene: Play, then the story runs into the map by itself.
    int64_t frame = TapOn("ButtonPlay", 100);

    // The map, on world 1: 19 stars, world 2 still locked.
    frame += 300;
    std::vector<Line> map = ObjectsAt(frame);
    EXPECT_EQ(TextOf(map, "zvezdceUkupnoL"), "19/660");
    EXPECT_EQ(TextOf(map, "Mapa Svetovi_1/skupljeneZvezde1"), "18/20");
    EXPECT_NE(Shown(map, "Mapa Svetovi_2/1Mapa zakljucana planeta"), nullptr);
    frame = TapOn(map, "Mapa Svetovi_1", frame + 1);

    // World 1 entered: its level buttons come onto the screen; level 7 opens the panel.
    frame += 120;
    const std::vector<Line> levels = ObjectsAt(frame);
    ASSERT_TRUE(OnScreen(Shown(levels, "Nivoi/nivo7"), -4.5f, 4.5f)) << "level 7's button is off the screen";
    EXPECT_EQ(TextOf(levels, "nivo7/textnivo"), "7");
    frame = TapOn(levels, "Nivoi/nivo7", frame + 1);

    frame += 120;
    const std::vector<Line> panel = ObjectsAt(frame);
    EXPECT_EQ(TextOf(panel, "TypeOfGame"), "Collect Candies");
    EXPECT_EQ(TextOf(panel, "Goal"), "In 24 moves");
    EXPECT_EQ(TextOf(panel, "HighScore"), "0");
    frame = TapOn(panel, "ButtonPlay", frame + 1);

    // Level 7 through the curtain: fifteen green pieces to collect in 24 moves. The board is painted
    // with green on every other cell and a colour bomb among them; one swap clears every green piece.
    frame += 250;
    const std::string level = Block(RunTo(frame, {"state"}), "state", frame);
    EXPECT_EQ(Value(level, "LoadWorld"), "1");
    EXPECT_EQ(Value(level, "LoadLevel"), "7");
    EXPECT_EQ(Value(level, "totalSoFar"), "15");
    EXPECT_EQ(Value(level, "movesSoFar"), "24");
    EXPECT_EQ(Value(level, "collectCandyRegular[0].boja"), "Green");
    // The start scene's curtain waits above the level's view (its camera at y 5 sees 9 up), clear of
    // the score and the goal: the curtain is 16.8 high.
    const std::vector<Line> inLevel = ObjectsAt(frame);
    const Line* startCurtain = Shown(inLevel, "Intro 1");
    ASSERT_NE(startCurtain, nullptr);
    EXPECT_GE(startCurtain->y - 8.4f, 5.0f + 9.0f);
    road +=
        "at " + std::to_string(frame + 1) + " paintboard " GEMFALL_FIXTURE_DIR "/worldmap/level1-7-colour-bomb.txt\n";
    road += "at " + std::to_string(frame + 60) + " drag cell 4 5 cell 4 4\n";
    frame += 300;
    const std::string won = Block(RunTo(frame, {"state"}), "state", frame);
    EXPECT_EQ(Value(won, "totalSoFar"), "0");
    EXPECT_EQ(Value(won, "movesSoFar"), "23");
    EXPECT_EQ(Value(won, "win"), "true");

    // The win sequence fires the moves left as specials; the win screen then comes in over the board.
    constexpr int64_t kWinScreenBound = 20000;
    std::vector<Line> winScreen;
    const int64_t won_at = frame;
    for (frame = won_at + 500; frame <= kWinScreenBound; frame += 500) {
        winScreen = ObjectsAt(frame);
        if (OnScreen(Shown(winScreen, "Interfejs Gameplay_Kraj win/ButtonMenu"), 0.0f, 8.0f)) break;
    }
    ASSERT_LE(frame, kWinScreenBound) << "no win screen";
    EXPECT_EQ(TextOf(winScreen, "Interfejs Gameplay_Kraj win/LEVELPass"), "7");
    frame = TapOn(winScreen, "Interfejs Gameplay_Kraj win/ButtonMenu", frame + 1);

    // Back on the map, whose curtain still covers it: world 2's unlock waits for the curtain to open,
    // then brings the strip onto world 2.
    const int64_t menu = frame;
    frame += 150;
    const std::vector<Line> backOnMap = ObjectsAt(frame);
    const Line* waiting = Shown(backOnMap, "Mapa Svetovi_2");
    ASSERT_NE(waiting, nullptr);
    EXPECT_EQ(waiting->x, 6.0f);
    // Then: level 7's star counted, level 8 open, world 2 past its threshold and unlocked.
    frame = menu + 1000;
    const std::string out = RunTo(frame, {"objects", "prefs"});
    map = Objects(Block(out, "objects", frame));
    const std::string prefs = Block(out, "prefs", frame);
    EXPECT_EQ(Value(prefs, "world1star7"), "int:1");
    EXPECT_EQ(Value(prefs, "world1star8"), "int:0");
    EXPECT_NE(Value(prefs, "HighScoreW1L7"), "int:0");
    EXPECT_EQ(Value(prefs, "world2Unlocked"), "int:2");
    EXPECT_EQ(Value(prefs, "world2UnlockedAnim"), "int:1");
    EXPECT_EQ(TextOf(map, "zvezdceUkupnoL"), "20/660");
    EXPECT_EQ(TextOf(map, "Mapa Svetovi_1/skupljeneZvezde1"), "19/20");
    // The unlock's clip shrinks world 2's lock and its buy button away.
    const Line* buy = Shown(map, "Mapa Svetovi_2/1Mapa zakljucana planeta/otkljucaj2");
    ASSERT_TRUE(buy && buy->box);
    EXPECT_EQ((*buy->box)[0], (*buy->box)[2]);
    EXPECT_NE(Shown(map, "Mapa Svetovi_3/1Mapa zakljucana planeta"), nullptr);
    ASSERT_NE(Shown(map, "Mapa Svetovi_2"), nullptr);
    EXPECT_EQ(Shown(map, "Mapa Svetovi_2")->x, 0.0f);
    EXPECT_NE(ReadFile(dir / "err.txt").find("unlock queue: 2"), std::string::npos);

    // Level 8 opens its own panel.
    frame = TapOn(map, "Nivoi/nivo8", frame + 1);
    frame += 120;
    const std::vector<Line> nextPanel = ObjectsAt(frame);
    EXPECT_EQ(TextOf(nextPanel, "Goal"), "Score 3700 points in 26\\nmoves");
    EXPECT_NE(ReadFile(dir / "err.txt").find("map: level 8 of world 1"), std::string::npos);
}

}  // namespace
