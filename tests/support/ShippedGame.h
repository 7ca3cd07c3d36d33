#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "engine/PrefsStore.h"
#include "tests/support/GameRun.h"

// The shipped game driven as a player drives it: the game program, headless, on the shipped scenes,
// fed script lines (taps on the middle of a button's collider as the objects dump shows it at that
// frame, host messages) and read through its dumps. The script grows a line at a time; each run
// replays it from the start over a fresh copy of the saved settings, so the same seed and script
// reach the same frame the same way.
class ShippedGame : public ::testing::Test {
protected:
    void SetUp() override {
        // A case of a parameterised test is named "Name/Case": one folder, not two.
        std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::replace(name.begin(), name.end(), '/', '_');
        dir = std::filesystem::temp_directory_path() / ("gemfall-game-" + std::to_string(getpid()) + "-" + name);
        std::filesystem::create_directories(dir);
    }
    void TearDown() override {
        if (!HasFailure()) std::filesystem::remove_all(dir);
    }

    // Runs the road so far up to `frame`, with `dumps` ("objects", "prefs", ...) written at that frame.
    std::string RunTo(int64_t frame, const std::vector<std::string>& dumps) {
        std::string script = road;
        for (const std::string& what : dumps) script += "at " + std::to_string(frame) + " dump " + what + "\n";
        std::ofstream(dir / "road.txt") << script;
        std::ofstream(dir / "prefs.txt") << savedSettings;
        const RunResult run =
            RunGame("--headless --seed 1 --prefs " + Quote((dir / "prefs.txt").string()) + " --script " +
                        Quote((dir / "road.txt").string()) + " --frames " + std::to_string(frame + 1) +
                        (arguments.empty() ? "" : " " + arguments) +
                        (stopAfterSaves > 0 ? " --stop-after-saves " + std::to_string(stopAfterSaves) : ""),
                    dir / "err.txt");
        stopped = stopAfterSaves > 0 && run.exitCode == engine::PrefsStore::kStoppedExitCode;
        if (!stopped) {
            EXPECT_EQ(run.exitCode, 0) << ReadFile(dir / "err.txt");
        }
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
    // The line points into `lines`, so they must outlive it: a dump read just for this call does not.
    static const Line* Shown(std::vector<Line>&& lines, std::string_view name) = delete;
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

    // What the game logged on stderr in the last run.
    std::string Log() const { return ReadFile(dir / "err.txt"); }

    std::filesystem::path dir;
    std::string savedSettings;  // the settings file each run starts from
    std::string road;           // the script so far
    std::string arguments;      // more of the command line: "--scene GameScene", "--server URL"
    int stopAfterSaves = 0;     // the run ends right after so many saves of the settings (0: never)
    bool stopped = false;       // the last run ended so

    // Each shipped scene as the game starts in it: the command line's words for it, a frame by which
    // it takes taps, and the heights its view shows.
    struct SceneStart {
        const char* scene;
        const char* arguments;
        int64_t ready;
        float viewBottom, viewTop;
    };
    static constexpr SceneStart kSceneStarts[] = {
        {"Intro", "", 100, -8, 8},
        {"MAPA scena", "--scene 'MAPA scena'", 150, -8, 8},
        {"GameScene", "--scene GameScene --world 1 --level 8", 400, -4, 14},
    };
};
