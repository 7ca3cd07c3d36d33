/*
 * Runs the built game as a separate process and checks the text it dumps to stdout. RunGame
 * returns the whole output, and Block cuts out the section under one header, which the tests then
 * compare with the expected board and state. One test uses the game's own tables, the other a
 * table written to a temporary assets folder.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

namespace {

// Runs the game headless with the given options; stdout only.
std::string RunGame(const std::string& options) {
    // Log lines on stderr are discarded so that they cannot mix with the dumps.
    const std::string command =
        std::string(GEMFALL_BINARY) + " --headless --scene GameScene " + options + " 2>/dev/null";
    std::string output;
    FILE* pipe = popen(command.c_str(), "r");
    // A failed start gives an empty string, which the callers notice through their check for an
    // empty board.
    if (!pipe) return output;
    std::array<char, 4096> buffer{};
    for (size_t read; (read = fread(buffer.data(), 1, buffer.size(), pipe)) > 0;) output.append(buffer.data(), read);
    pclose(pipe);
    return output;
}

std::string Block(const std::string& output, const std::string& header) {
    const size_t start = output.find(header);
    if (start == std::string::npos) return "";
    const size_t body = output.find('\n', start) + 1;
    const size_t end = output.find("\n== ", body);
    // Keeps the section's final newline but not the next header. In "== board @3\nab\n== state"
    // the body starts at 12 and end is 14, so three characters, "ab\n", are returned. The last
    // section runs to the end of the output.
    return output.substr(body, end == std::string::npos ? std::string::npos : end + 1 - body);
}

TEST(LevelCommandLine, DumpsTheBuiltBoardAndTheLevelsMissions) {
    const std::string output = RunGame("--world 2 --level 3 --seed 5 --frames 200 --dump board --dump state");
    const std::string board = Block(output, "== board @");
    ASSERT_FALSE(board.empty()) << output;
    int rows = 0;
    for (size_t at = 0; (at = board.find('\n', at)) != std::string::npos; ++at) ++rows;
    EXPECT_EQ(rows, 9);
    // Nine cells of two characters with a space between them make 26 characters.
    EXPECT_EQ(board.find('\n'), 9 * 3 - 1u) << board;
    const std::string state = Block(output, "== state @");
    EXPECT_NE(state.find("LoadWorld=2\n"), std::string::npos) << state;
    EXPECT_NE(state.find("LoadLevel=3\n"), std::string::npos);
    EXPECT_NE(state.find("tipNivoa[0]="), std::string::npos);
    EXPECT_NE(state.find("movesSoFar="), std::string::npos);
    EXPECT_NE(state.find("brojLopticaKojeSeKrecu="), std::string::npos);
    // The same seed builds the same board.
    EXPECT_EQ(Block(RunGame("--world 2 --level 3 --seed 5 --frames 200 --dump board"), "== board @"), board);
}

TEST(LevelCommandLine, ATableGivenWithAssetsIsBuilt) {
    // The random number keeps test runs at the same time out of each other's folder.
    const auto folder =
        std::filesystem::temp_directory_path() / ("gemfall-assets-" + std::to_string(std::random_device{}()));
    std::filesystem::create_directories(folder / "Tables");
    // Two blocks: the header counts them.
    std::ofstream(folder / "Tables" / "TableLevel45.txt")
        << "4\n3\n3\n#2\nRDRR\nRRRR\nNRR1\nCollectInTurns\n5;6B\n6\n7;"
           "8B\n21\nJellyInTurns\n30\n31\n32\n1200\n0000\n0002";
    const std::string output =
        RunGame("--assets " + folder.string() + " --world 3 --level 5 --frames 3 --dump board --dump state");
    // Removed before the first assertion, so a failing test leaves no folder behind.
    std::filesystem::remove_all(folder);
    const std::string board = Block(output, "== board @");
    ASSERT_FALSE(board.empty()) << output;
    // Cells are three characters apart, so offset 3 is the 'D' in column 1 of the top row. The
    // next check skips two lines to reach the 'N'.
    EXPECT_EQ(board.substr(3, 3), "LD ");
    EXPECT_EQ(board.substr(board.find('\n', board.find('\n') + 1) + 1, 3), ".. ");
    EXPECT_NE(board.find("jelly\n1200\n0000\n0002\n"), std::string::npos) << board;
    const std::string state = Block(output, "== state @");
    EXPECT_NE(state.find("tipNivoa[0]=CollectTurns\ntipNivoa[1]=JellyTurns\n"), std::string::npos) << state;
    EXPECT_NE(state.find("collectCandyRegular[1].number=6\n"), std::string::npos);
    EXPECT_NE(state.find("collectCandyRegular[1].tip=Bomb\n"), std::string::npos);
    // The moves come from the jelly block's first value, although the collect block before it ends
    // with 21.
    EXPECT_NE(state.find("movesSoFar=30\n"), std::string::npos);
    EXPECT_NE(state.find("totalJelly=5\n"), std::string::npos);
}

}  // namespace
