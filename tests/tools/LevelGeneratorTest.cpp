#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "tests/support/GameRun.h"
#include "tests/support/ScratchDirectory.h"

namespace {

namespace fs = std::filesystem;

std::set<std::string> TableNames(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
    return names;
}

// The shipped level tables are edited through the generator only: what it writes now is, byte for
// byte, what the assets hold, and it writes the same on every run.
TEST(LevelGenerator, WritesExactlyTheShippedTablesOnEveryRun) {
    const ScratchDirectory root("levelgen");
    const fs::path shipped = fs::path(GEMFALL_ASSET_DIR) / "Tables";
    for (const char* run : {"first", "second"}) {
        const fs::path folder = root / run;
        const RunResult result = RunProgram(GEMFALL_LEVELGEN, Quote(folder.string()), root / "err.txt");
        ASSERT_EQ(result.exitCode, 0) << ReadFile(root / "err.txt");
        ASSERT_EQ(TableNames(folder), TableNames(shipped)) << run << " run";
        for (const std::string& name : TableNames(folder))
            ASSERT_EQ(ReadFile(folder / name), ReadFile(shipped / name)) << name << ", " << run << " run";
    }
}

}  // namespace
