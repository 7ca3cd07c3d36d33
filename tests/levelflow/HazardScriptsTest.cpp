// Each per-move hazard and each special mission on a small fixture table, played by a short script
// of moves: the whole board and state dumps after the set-up and after every move are compared with
// the golden dumps beside the table. GEMFALL_WRITE_GOLDEN=1 writes the golden dumps instead, to be
// read through before they are committed.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/headless/Script.h"
#include "tests/levelflow/GameSceneFixture.h"

namespace {

struct ScriptCase {
    const char* name;  // tests/fixtures/hazards/<name>.table, .script and .dumps
    int world, level;
};

class HazardScripts : public GameSceneFixture, public ::testing::WithParamInterface<ScriptCase> {
protected:
    static std::string Read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
};

TEST_P(HazardScripts, DumpTheGoldenBoardAndStateAfterEveryMove) {
    const ScriptCase& c = GetParam();
    const std::string base = std::string(GEMFALL_FIXTURE_DIR) + "/hazards/" + c.name;
    const std::string table = Read(base + ".table");
    const std::string script = Read(base + ".script");
    ASSERT_FALSE(table.empty()) << base;
    ASSERT_FALSE(script.empty()) << base;
    ASSERT_NE(Load(c.world, c.level, table), nullptr);
    const int64_t last = engine::Script::Parse(script, c.name).lastFrame();
    const std::string dumps = Play(script, static_cast<int>(last - engine::Time::frameCount) + 1);
    if (std::getenv("GEMFALL_WRITE_GOLDEN")) {
        std::ofstream(base + ".dumps", std::ios::binary) << dumps;
        GTEST_SKIP() << "wrote " << base << ".dumps";
    }
    EXPECT_EQ(dumps, Read(base + ".dumps"));
}

INSTANTIATE_TEST_SUITE_P(Fixtures, HazardScripts,
                         ::testing::Values(ScriptCase{"countdown", 3, 3}, ScriptCase{"rocket", 3, 3},
                                           ScriptCase{"chameleon", 3, 3}, ScriptCase{"jumper", 3, 3},
                                           ScriptCase{"contagious", 3, 3}, ScriptCase{"balance", 6, 1},
                                           ScriptCase{"dig", 7, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
