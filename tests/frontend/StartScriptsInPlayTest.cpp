#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/ShippedGame.h"

namespace {

// The start scene's decorations and the scripts the scenes' clips call, as a player sees them:
// the game program run headless on the shipped scenes, read frame by frame from the objects dump.
class StartScriptsInPlay : public ShippedGame {
protected:
    void SetUp() override {
        ShippedGame::SetUp();
        savedSettings = "choosenLanguage=string:_en\n";
    }

    // Runs to `last` with an objects dump every `step` frames from `first`; the dumps' lines by frame.
    std::vector<std::pair<int64_t, std::vector<Line>>> Watch(int64_t first, int64_t last, int64_t step) {
        for (int64_t at = first; at < last; at += step) road += "at " + std::to_string(at) + " dump objects\n";
        const std::string out = RunTo(last, {});
        std::vector<std::pair<int64_t, std::vector<Line>>> frames;
        for (int64_t at = first; at < last; at += step) frames.emplace_back(at, Objects(Block(out, "objects", at)));
        return frames;
    }

    // The particles alive in the object at `path` in an objects dump block (0 when none are).
    static int ParticlesIn(const std::string& block, std::string_view path) {
        const std::vector<Line> lines = Objects(block);
        std::istringstream in(block);
        size_t index = 0;
        for (std::string raw; std::getline(in, raw);) {
            if (raw.find(" active=") == std::string::npos) continue;
            if (index < lines.size() && lines[index].path == path) {
                const size_t at = raw.find(" particles=");
                return at == std::string::npos ? 0 : std::stoi(raw.substr(at + 11));
            }
            ++index;
        }
        return 0;
    }
};

TEST_F(StartScriptsInPlay, TheTitleSparksAndTheSaucerPuffsAsTheyLand) {
    // The title lands 0.4 s in; the saucer brakes 1.2 s in, at the end of its flight.
    const struct {
        const char* effect;
        int64_t quietUntil;  // no particle before this frame
        int64_t seenBy;      // some alive by this frame
    } cases[] = {
        {"Logo/Logo iskre", 20, 40},
        {"animacija holder tanjir/tanjir dim", 68, 90},
    };
    constexpr int64_t kLast = 100;
    for (int64_t at = 2; at < kLast; at += 2) road += "at " + std::to_string(at) + " dump objects\n";
    const std::string out = RunTo(kLast, {});
    for (const auto& c : cases) {
        int64_t firstSeen = -1;
        for (int64_t at = 2; at < kLast && firstSeen < 0; at += 2)
            if (ParticlesIn(Block(out, "objects", at), c.effect) > 0) firstSeen = at;
        EXPECT_GE(firstSeen, c.quietUntil) << c.effect;
        EXPECT_LE(firstSeen, c.seenBy) << c.effect;
    }
}

TEST_F(StartScriptsInPlay, TheSaucerHoversOnceItHasFlownIn) {
    const auto frames = Watch(100, 300, 5);
    float lowest = 100, highest = -100;
    for (const auto& [at, lines] : frames) {
        const Line* saucer = Shown(lines, "animacija holder tanjir");
        ASSERT_NE(saucer, nullptr) << at;
        EXPECT_FLOAT_EQ(saucer->x, 2.6f) << at;
        lowest = std::min(lowest, saucer->y);
        highest = std::max(highest, saucer->y);
    }
    // Its flight ends at 2.9; from there it rises and falls back by half a unit.
    EXPECT_NEAR(lowest, 2.9f, 0.05f);
    EXPECT_NEAR(highest, 3.4f, 0.05f);
}

TEST_F(StartScriptsInPlay, TheLittleAlienLooksUpOrBlinksEveryThirdIdleLoop) {
    const struct {
        const char* scene;
        const char* body;
    } cases[] = {
        {"", "VARIDER1/Varider telo"},
        {"--world 1 --level 7", "VARIDERp/Varider telo"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        road.clear();
        arguments = c.scene;
        const auto frames = Watch(1, 700, 3);
        const float rest = Shown(frames.front().second, c.body) ? Shown(frames.front().second, c.body)->y : 0;
        // Frames at which the figure leaves its resting height, and how long it stays away.
        std::vector<int64_t> leaves;
        int64_t away = 0;
        for (const auto& [at, lines] : frames) {
            const Line* body = Shown(lines, c.body);
            ASSERT_NE(body, nullptr) << at;
            const bool moved = std::fabs(body->y - rest) > 0.01f;
            if (moved && away == 0) leaves.push_back(at);
            away = moved ? away + 3 : 0;
            EXPECT_LT(away, 60) << "it never came back to its idle, frame " << at;
        }
        // Two idle loops of a second each go by before the first look up or blink.
        ASSERT_FALSE(leaves.empty());
        EXPECT_GE(leaves.front(), 110);
        EXPECT_GE(leaves.size(), 2U);
    }
}

TEST_F(StartScriptsInPlay, TheStartCurtainShowsTheBalanceWhileItIsDown) {
    savedSettings += "coins=int:5000\n";
    arguments = "--scene \"MAPA scena\"";
    // The back key on the map brings the curtain down over it on the way to the start scene.
    road = "at 200 key back\n";
    const std::vector<Line> down = ObjectsAt(260);
    const Line* curtain = Shown(down, "Intro 1");
    ASSERT_NE(curtain, nullptr);
    EXPECT_FLOAT_EQ(curtain->y, 0);
    EXPECT_EQ(TextOf(down, "Intro 1/Zavesa novcici"), "5000");
}

}  // namespace
