/*
 * Loads a small level through the fixture, changes it with script commands or PaintCell, and reads
 * it back as dump text or as piece fields. The order is fixed: the table is written first, Load
 * builds the scene from it, and painting comes last. Cells whose colour matters are painted before
 * the comparison, because an 'R' in a table asks for a piece without saying its colour.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/SpriteRenderer.h"
#include "engine/headless/Dumps.h"
#include "engine/headless/ScriptCommands.h"
#include "tests/level/LevelFixture.h"

namespace {

// Three columns, two rows, three colours. The top row holds a piece, a dead cell and a hole; the
// jelly layer is 102 over 000.
const std::string kTable = "3\n2\n3\nRDN\nRRR\nJellyInTurns\n10\n11\n12\n102\n000";

std::string Dump(std::string_view what) {
    std::ostringstream out;
    engine::Dumps::Write(out, what, 4);
    return out.str();
}

// Gives nullopt on success and a message on refusal. An unknown verb also gives a message, so a
// check for refusal proves something only beside a successful call of the same verb.
std::optional<std::string> Command(const std::string& verb, const std::vector<std::string>& words) {
    const auto* handler = engine::ScriptCommands::Find(verb);
    if (!handler) return "no " + verb;
    return (*handler)(words);
}

using LevelDumps = LevelFixture;

TEST_F(LevelDumps, BoardDumpWritesColourAndKindLettersTopRowFirstThenTheJelly) {
    WriteTable(3, 4, kTable);
    InGameManager* root = Load(3, 4, 2);
    root->PaintCell(0, 0, 'R', 'R');
    root->PaintCell(1, 0, 'B', 'V');
    root->PaintCell(2, 0, 'G', 'R');
    root->PaintCell(0, 1, 'Y', 'R');
    EXPECT_EQ(Dump("board"), "== board @4\nYR LD ..\nRR BV GR\njelly\n102\n000\n");
}

TEST_F(LevelDumps, StateDumpNamesTheFields) {
    // Tier 2 picks the goal line "2;3B": two entries whose counts add up to totalCollect=5. The 17
    // is the fixed move count.
    WriteTable(3, 4, "3\n2\n3\nRRR\nRRR\nCollectInTurns\n1\n2;3B\n4\n17");
    Load(3, 4, 2);
    const std::string state = Dump("state");
    // The line feeds at both ends force a whole-line match, so score=0 cannot be satisfied by
    // score=05.
    for (const char* line :
         {"== state @4\n", "\nmovesSoFar=17\n", "\nscore=0\n", "\ntipNivoa=1\n", "\ntipNivoa[0]=CollectTurns\n",
          "\ncollectCandyRegular=2\n", "\ncollectCandyRegular[1].number=3\n", "\ncollectCandyRegular[1].tip=Bomb\n",
          "\ntotalCollect=5\n", "\npotezDozvoljen=false\n", "\nendOfGame=false\n", "\nwin=false\n",
          "\nbrojLopticaKojeSeKrecu=0\n"})
        EXPECT_NE(state.find(line), std::string::npos) << line << " in\n" << state;
}

TEST_F(LevelDumps, PaintRepaintsACellByCellOrByWorldPoint) {
    WriteTable(3, 4, kTable);
    InGameManager* root = Load(3, 4, 2);
    EXPECT_EQ(Command("paint", {"cell", "2", "0", "GH"}), std::nullopt);
    // The world point (0.2, 0.9) lands on cell (0, 1), the nearest whole coordinates.
    EXPECT_EQ(Command("paint", {"0.2", "0.9", "OB"}), std::nullopt);
    EXPECT_EQ(root->PieceAt(2, 0)->tipLoptice.gemColor, GemColorEnum::Green);
    EXPECT_EQ(root->PieceAt(2, 0)->tipLoptice.gemType, GemTypeEnum::SpecialHorizontal);
    EXPECT_EQ(root->PieceAt(0, 1)->tipLoptice.gemColor, GemColorEnum::Orange);
    EXPECT_EQ(root->PieceAt(0, 1)->tipLoptice.gemType, GemTypeEnum::Bomb);
    EXPECT_NE(Command("paint", {"cell", "2", "1", "RR"}), std::nullopt);  // no piece there
    EXPECT_NE(Command("paint", {"cell", "0", "0", "XR"}), std::nullopt);  // no such colour
    EXPECT_NE(Command("paint", {"cell", "0", "0", "RQ"}), std::nullopt);  // no such kind
    EXPECT_NE(Command("paint", {"cell", "a", "0", "RR"}), std::nullopt);
    EXPECT_EQ(engine::ScriptCommands::CellPosition(1, 1), std::optional<engine::Vector3>(engine::Vector3(1, 1, 0)));
    EXPECT_EQ(engine::ScriptCommands::CellPosition(3, 0), std::nullopt);
}

TEST_F(LevelDumps, RepaintingADressedPieceLeavesNothingOfItsOldKind) {
    WriteTable(3, 4, kTable);
    InGameManager* root = Load(3, 4, 2);
    root->PaintCell(1, 1, 'L', 'D');  // a dead cell hides the piece's sprite
    root->PaintCell(1, 1, 'B', 'R');
    GemScript* piece = root->PieceAt(1, 1);
    ASSERT_NE(piece, nullptr);
    EXPECT_EQ(piece->tipLoptice, Gem(GemColorEnum::Blue, GemTypeEnum::Regular));
    ASSERT_TRUE(piece->sprtRenderer);
    EXPECT_TRUE(piece->sprtRenderer->enabled);
    EXPECT_EQ(piece->transform().localPosition, engine::Vector3(1, 1, 0));
}

TEST_F(LevelDumps, PaintBoardTakesABoardDumpAndLeavesDottedCells) {
    WriteTable(3, 4, kTable);
    InGameManager* root = Load(3, 4, 2);
    root->PaintCell(0, 0, 'R', 'R');
    const std::filesystem::path file = scratch_ / "board.txt";
    std::ofstream(file) << "== board @0\nBR .. ..\n.. PH YK\njelly\n000\n000\n";
    EXPECT_EQ(Command("paintboard", {file.string()}), std::nullopt);
    // Dotted cells keep RR and LD, and the jelly stays 102 although the file says 000: only pieces
    // are taken over.
    EXPECT_EQ(Dump("board"), "== board @4\nBR LD ..\nRR PH YK\njelly\n102\n000\n");
    std::ofstream(file) << "BR ..\n";
    EXPECT_NE(Command("paintboard", {file.string()}), std::nullopt);
    EXPECT_NE(Command("paintboard", {(scratch_ / "missing.txt").string()}), std::nullopt);
}

}  // namespace
