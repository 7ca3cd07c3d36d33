/*
 * Checks how a level's text table becomes a board: each test writes a table, loads the level and
 * inspects the resulting InGameManager, its scene objects and the log. Table and Trailer compose
 * the text, WriteTable stores it for a world and level, and Load builds that level at a given
 * tier. Cells are addressed as (column, row) with row 0 at the bottom, while the text runs from
 * the top row down. A test that loads twice resets the world in between, and seeded tests set the
 * seed just before each load.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/Log.h"
#include "engine/SpriteRenderer.h"
#include "engine/World.h"
#include "tests/level/LevelFixture.h"

namespace {

constexpr const char* kScore = "ScoreInTurns\n100\n200\n300\n20";

// A table of one board (top row first) and mission blocks, optionally with a trailer.
std::string Table(int colours, const std::vector<std::string>& rows, const std::string& missions = kScore,
                  const std::string& trailer = "") {
    // The header is column count, row count and colour count, one per line. The width comes from
    // the first row, so all rows must be equally long; an empty list gives 0 and 0.
    std::string text = std::to_string(rows.empty() ? 0 : rows[0].size()) + "\n" + std::to_string(rows.size()) + "\n" +
                       std::to_string(colours);
    for (const std::string& row : rows) text += "\n" + row;
    text += "\n" + missions;
    // An empty trailer adds no line at all, so the text ends right after the missions.
    // ATableEndingAfterItsMissionsKeepsTheTrailerAtZero relies on that.
    if (!trailer.empty()) text += "\n" + trailer;
    return text;
}

std::vector<std::string> Square(int size, char cell = 'R') {
    return std::vector<std::string>(size, std::string(size, cell));
}

// Trailer items 1 to 8 for a board of `columns` x `rows` with nothing in them but the given
// rocket line and teleporter rows (top row first).
std::string Trailer(int columns, int rows, const std::string& rockets = "", std::vector<std::string> teleporters = {},
                    std::vector<std::string> countdowns = {}) {
    // The items carry no names and are told apart by position: three single values, the countdown
    // rows, the rocket line, two more values, the teleporter rows.
    std::string text = "0\n0\n0";
    // Countdowns take two characters per cell, so a row of three columns is "000000".
    if (countdowns.empty()) countdowns.assign(rows, std::string(2 * columns, '0'));
    for (const std::string& row : countdowns) text += "\n" + row;
    // An empty rocket line is still written, because dropping it would shift the items behind it.
    text += "\n" + rockets + "\n0\n0";
    // Teleporters take three characters per cell: "NNN" for none, otherwise a letter and two
    // digits such as "a01".
    if (teleporters.empty()) teleporters.assign(rows, std::string(3 * columns, 'N'));
    for (const std::string& row : teleporters) text += "\n" + row;
    return text;
}

engine::GameObject* FindAny(std::string_view name) { return engine::World::Current().FindAny(name); }

using BoardBuilder = LevelFixture;

TEST_F(BoardBuilder, FirstBoardLineIsTheTopRowAndNCellsStayEmpty) {
    WriteTable(3, 4, Table(3, {"NRR", "RRR", "RRD"}));
    InGameManager* root = Load(3, 4, 2);
    ASSERT_NE(root, nullptr);
    // The 'N' that opens the first text row lands at (0, 2), and the 'D' that closes the last one
    // at (2, 0).
    EXPECT_EQ(root->PieceAt(0, 2), nullptr);
    ASSERT_NE(root->PieceAt(2, 0), nullptr);
    EXPECT_EQ(root->PieceAt(2, 0)->tipLoptice.gemType, GemTypeEnum::Dead);
    const auto cells = Cells(*root);
    ASSERT_EQ(cells.size(), 3u);
    // Cells keeps the table's order, top row first, so cells[0][0] is (0, 2) and cells[2][2] is
    // (2, 0). Each entry is a colour character followed by a kind character.
    EXPECT_EQ(cells[0][0], "..");
    EXPECT_EQ(cells[2][2], "LD");  // colourless kinds turn Black
    const GemScript* piece = root->PieceAt(1, 1);
    ASSERT_NE(piece, nullptr);
    // Position and target agree, so a built piece already rests in its cell and has no way left to
    // fall.
    EXPECT_EQ(piece->polozajUmatrici, engine::Vector2(1, 1));
    EXPECT_EQ(piece->targetPolozajUmatrici, engine::Vector2(1, 1));
    EXPECT_EQ(piece->smerKretanja, engine::Vector2(0, -1));
    EXPECT_FLOAT_EQ(piece->brzinaKretanja, 13.2f);
    EXPECT_EQ(piece->transform().position(), engine::Vector3(1, 1, 0));
    EXPECT_EQ(&piece->transform().parent()->gameObject(), engine::GameObject::Find("lopticeHolder"));
}

struct DrawCase {
    const char* name;
    int colours;
    std::vector<std::string> rows;
};

class NoChainDraw : public LevelFixture, public testing::WithParamInterface<DrawCase> {};

TEST_P(NoChainDraw, NoBuiltBoardStartsWithARunOfThree) {
    const DrawCase& c = GetParam();
    WriteTable(3, 4, Table(c.colours, c.rows));
    for (uint32_t seed = 0; seed < 60; ++seed) {
        // The old scene goes first and the seed is set last before the load, so each pass builds
        // one fresh board that a failing seed can reproduce.
        engine::World::Current().Reset();
        engine::Random::InitState(seed);
        InGameManager* root = Load(3, 4, 2);
        ASSERT_NE(root, nullptr);
        ASSERT_EQ(FirstRun(*root), "") << "seed " << seed;
    }
    // This message means that a cell could avoid no run, as in
    // Level6WithTooFewColoursStillLoadsAndNamesTheLine. The pair to the left and the pair below
    // can rule out two colours at most, so three colours leave one to draw.
    EXPECT_FALSE(engine::Log::Contains("keeps cell"));
}

// gtest appends these names to the test names, so they must be unique and free of spaces and
// punctuation.
INSTANTIATE_TEST_SUITE_P(Boards, NoChainDraw,
                         testing::Values(DrawCase{"ThreeColours9x9", 3, Square(9)},
                                         DrawCase{"SixColours9x9", 6, Square(9)},
                                         DrawCase{"HolesStonesAndSpecials",
                                                  3,
                                                  {"RRRNRRRRR", "RVHBR1RRR", "RRRRRRDRR", "N2RRRRRRR", "RRRRFRRRR",
                                                   "RRSRRRRRN", "RRRRMRRRR", "R3RRRRRRR", "RRRRRRRRR"}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BoardBuilder, ALeftAndALowerNeighbourOfOneColourAlsoForceARedraw) {
    // With three colours every third draw would otherwise be free to match both neighbours.
    WriteTable(3, 4, Table(3, Square(9)));
    for (uint32_t seed = 0; seed < 40; ++seed) {
        engine::World::Current().Reset();
        engine::Random::InitState(seed);
        InGameManager* root = Load(3, 4, 2);
        // Both loops start at 1 because cells in column 0 or row 0 lack one of the two neighbours.
        for (int c = 1; c < 9; ++c)
            for (int r = 1; r < 9; ++r) {
                const auto colour = root->PieceAt(c, r)->tipLoptice.gemColor;
                // This refuses three equal cells in an L as well, although they form no straight
                // run.
                ASSERT_FALSE(root->PieceAt(c - 1, r)->tipLoptice.gemColor == colour &&
                             root->PieceAt(c, r - 1)->tipLoptice.gemColor == colour)
                    << "seed " << seed << " cell " << c << ":" << r;
            }
    }
}

bool IsForcedBlue(int c, int r) {
    // Pairs are column, then row. Only the first spells out its type; the plain braces after it
    // take the same one.
    for (const auto& [fc, fr] : {std::pair{1, 4}, {2, 3}, {2, 5}, {5, 4}, {6, 5}, {7, 4}})
        if (fc == c && fr == r) return true;
    return false;
}

TEST_F(BoardBuilder, Level6FirstPlayHasBlueExactlyAtItsSixCells) {
    WriteTable(1, 6, Table(5, Square(9)));
    for (uint32_t seed = 0; seed < 10; ++seed) {
        engine::World::Current().Reset();
        engine::Random::InitState(seed);
        InGameManager* root = Load(1, 6, 1);
        // Comparing the two conditions for equality checks both directions: the six cells must be
        // blue, and the other 75 must not be.
        for (int c = 0; c < 9; ++c)
            for (int r = 0; r < 9; ++r)
                ASSERT_EQ(root->PieceAt(c, r)->tipLoptice.gemColor == GemColorEnum::Blue, IsForcedBlue(c, r))
                    << "seed " << seed << " cell " << c << ":" << r;
        // Keeping blue out of the other cells leaves them four of the five colours, enough to
        // avoid runs.
        ASSERT_EQ(FirstRun(*root), "");
    }
}

TEST_F(BoardBuilder, Level6IsRandomOnceWonOrAtAHigherTier) {
    WriteTable(1, 6, Table(5, Square(9)));
    // A single blue piece outside the six cells proves that the fixed layout was not used, since
    // that layout has none there. With five colours over 75 cells, a random board practically
    // always has one.
    const auto blueElsewhere = [](const InGameManager& root) {
        for (int c = 0; c < 9; ++c)
            for (int r = 0; r < 9; ++r)
                if (!IsForcedBlue(c, r) && root.PieceAt(c, r)->tipLoptice.gemColor == GemColorEnum::Blue) return true;
        return false;
    };
    EXPECT_TRUE(blueElsewhere(*Load(1, 6, 2)));
    engine::World::Current().Reset();
    // World, level and tier are now those of a first play, so this pref alone makes the
    // difference. It has to be set before the load.
    engine::PrefsStore::SetInt("tutorijalNivo6", 1);
    EXPECT_TRUE(blueElsewhere(*Load(1, 6, 1)));
}

TEST_F(BoardBuilder, Level6WithTooFewColoursStillLoadsAndNamesTheLine) {
    // Three colours less the reserved blue leave two: some cells can then avoid no run.
    WriteTable(1, 6, Table(3, Square(9)));
    InGameManager* root = Load(1, 6, 1);
    ASSERT_NE(root, nullptr);
    // The reserved cells keep their blue even when the remaining colours run short.
    EXPECT_EQ(root->PieceAt(1, 4)->tipLoptice.gemColor, GemColorEnum::Blue);
    // The load goes on and reports the problem instead: one text points to the table and line, the
    // other to the cell that kept its colour.
    EXPECT_TRUE(engine::Log::Contains("TableLevel6 line "));
    EXPECT_TRUE(engine::Log::Contains("keeps cell"));
}

TEST_F(BoardBuilder, FirstPlaysOfLevels1To5TakeTheCompanionColours) {
    // "GGG" and "BBB" are runs of three on purpose. They survive only if the companion's colours
    // are taken unchanged, so a board without runs shows that it was drawn at random.
    const std::string companion = Table(3, {"GGG", "BBB", "OPW"});
    for (int level = 1; level <= 5; ++level) {
        WriteTable(1, level, Table(3, Square(3)));
        WriteCompanion(level, companion);
    }
    InGameManager* root = Load(1, 3, 1);
    const auto cells = Cells(*root);
    // Colour comes from the companion and kind from the level's own table: "OR" joins the
    // companion's 'O' with the table's 'R'.
    EXPECT_EQ(cells,
              (std::vector<std::vector<std::string>>{{"GR", "GR", "GR"}, {"BR", "BR", "BR"}, {"OR", "PR", "WR"}}));

    engine::World::Current().Reset();
    // A higher tier ignores the companion, otherwise its first row would be found as a run.
    root = Load(1, 3, 2);
    EXPECT_EQ(FirstRun(*root), "");

    engine::World::Current().Reset();
    // The same holds at tier 1 once the level's pref is set.
    engine::PrefsStore::SetInt("tutorijalNivo3", 1);
    root = Load(1, 3, 1);
    EXPECT_EQ(FirstRun(*root), "");
}

TEST_F(BoardBuilder, AMissingCompanionTableIsLoggedAndTheBoardDrawnAtRandom) {
    // Restricting the search to the scratch folder keeps a companion table from any other folder
    // from being found.
    engine::Resources::SetSearchPaths({scratch_.path().string()});
    WriteTable(1, 2, Table(3, Square(4)));
    InGameManager* root = Load(1, 2, 1);
    EXPECT_TRUE(engine::Log::Contains("Tables/TutorijalTableLevel2: no such table"));
    EXPECT_EQ(FirstRun(*root), "");
}

TEST_F(BoardBuilder, EdgesArePlacedAboveDeadCellsOnly) {
    WriteTable(3, 4, Table(3, {"RRRR", "RRRR", "RRRD", "RDRD"}));
    Load(3, 4, 2);
    // Dead at (1, 0), (3, 0) and (3, 1); edges above (1, 0) and (3, 1), none above (3, 0). Each
    // is named after its dead cell, so that a dig scroll finds it.
    std::vector<std::pair<std::string, engine::Vector3>> edges;
    // Gathers each object with the name prefix, so that a surplus edge, such as one above (3, 0),
    // fails the comparison too.
    for (const auto& object : engine::World::Current().objects())
        if (object->name().starts_with("ivica")) edges.emplace_back(object->name(), object->transform().position());
    // The digits in a name are the dead cell's column and row, while the position is one row
    // higher: "ivica31" stands at y = 2.
    EXPECT_EQ(edges,
              (std::vector<std::pair<std::string, engine::Vector3>>{{"ivica10", {1, 1, 2}}, {"ivica31", {3, 2, 2}}}));
    EXPECT_EQ(&FindAny("ivica10")->transform().parent()->gameObject(), engine::GameObject::Find("iviceHolder"));
}

TEST_F(BoardBuilder, TilesOfLiveCellsAreSwitchedOff) {
    WriteTable(3, 4, Table(3, {"NR", "RD"}));
    Load(3, 4, 2);
    // Tiles are numbered row by row with nine to a row, whatever the board's width: (1, 1) on this
    // board of two columns is 1 * 9 + 1 = 10.
    const auto shown = [](const char* name) { return FindAny(name)->GetComponent<engine::SpriteRenderer>()->enabled; };
    EXPECT_FALSE(shown("DeadHolder0"));   // (0, 0) regular
    EXPECT_TRUE(shown("DeadHolder1"));    // (1, 0) dead
    EXPECT_FALSE(shown("DeadHolder9"));   // (0, 1) no cell
    EXPECT_FALSE(shown("DeadHolder10"));  // (1, 1) regular
}

TEST_F(BoardBuilder, JellyLayerBuildsItsPiecesAndCounts) {
    // The block holds three move counts, one per tier, and then the jelly layer with its top row
    // first. Tier 3 therefore starts with 13 moves.
    WriteTable(3, 4, Table(3, Square(3), "JellyInTurns\n11\n12\n13\n120\n000\n201"));
    InGameManager* root = Load(3, 4, 3);
    EXPECT_EQ(InGameManager::movesSoFar, 13);
    // The total adds up the digits, not the covered cells: 1 + 2 + 2 + 1 = 6, although only four
    // cells have jelly.
    EXPECT_EQ(root->totalJelly, 6);
    EXPECT_EQ(root->startJelly, 6);
    // jellyMatrica is indexed by column, then row, so [0][2] is the '1' that opens the layer's
    // first line. A '0' leaves a null entry.
    const GemScript* jelly = root->jellyMatrica[0][2].get();
    ASSERT_NE(jelly, nullptr);
    EXPECT_EQ(jelly->tipLoptice.gemType, GemTypeEnum::Jelly);
    EXPECT_EQ(jelly->tipLoptice.gemColor, GemColorEnum::Black);
    EXPECT_EQ(jelly->gameObject().name(), "Jelly");
    EXPECT_EQ(jelly->gameObject().layer, 2);
    EXPECT_EQ(root->jellyMatrica[1][2]->tipLoptice.gemType, GemTypeEnum::Jelly2);
    EXPECT_EQ(root->jellyMatrica[1][0].get(), nullptr);
    // The dump repeats the layer in table order, so it can be compared with the text that went in.
    const std::string dump = root->BoardDump();
    EXPECT_NE(dump.find("jelly\n120\n000\n201\n"), std::string::npos) << dump;
}

// One layer and what it should yield: start and end hold a row for each column, or -1 where the
// column has no such mark, and signs lists the expected sign positions in creation order.
struct BringDownCase {
    const char* name;
    int world, level;
    std::vector<std::string> layer;
    std::vector<int> start, end;
    std::vector<engine::Vector3> signs;
};

class BringDownLayer : public LevelFixture, public testing::WithParamInterface<BringDownCase> {};

TEST_P(BringDownLayer, MarksEntriesAndExitsAndSignsOpenExits) {
    const BringDownCase& c = GetParam();
    // The 4 is the number of pieces to bring down; the next three values are the moves per tier,
    // so the load at tier 2 gives 22.
    std::string block = "BringDownInTurns\n4\n21\n22\n23";
    for (const std::string& row : c.layer) block += "\n" + row;
    WriteTable(c.world, c.level, Table(3, Square(3), block));
    InGameManager* root = Load(c.world, c.level, 2);
    EXPECT_EQ(root->bringDownStartPos, c.start);
    EXPECT_EQ(root->bringDownEndPos, c.end);
    EXPECT_EQ(root->bringDownNumber, 4);
    EXPECT_EQ(root->startBringDown, 4);
    EXPECT_EQ(root->bringDownNumberToSpawn, 4);
    EXPECT_EQ(InGameManager::movesSoFar, 22);
    std::vector<engine::Vector3> signs;
    for (const auto& object : engine::World::Current().objects())
        if (object->name() == "TestSign(Clone)") signs.push_back(object->transform().position());
    // Stops the test on a differing count, because the loop below indexes c.signs by the number of
    // signs found.
    ASSERT_EQ(signs.size(), c.signs.size());
    for (size_t i = 0; i < signs.size(); ++i) EXPECT_TRUE(engine::Vector3::Same(signs[i], c.signs[i]));
}

// Signs stand 0.9 below the exit's row, so an exit in row 1 gives 0.1. They are left out when
// every column has an exit, except on world 2 level 17. Where a column has the same mark twice,
// the lower one counts: 'E' in rows 2 and 1 gives 1.
INSTANTIATE_TEST_SUITE_P(
    Layers, BringDownLayer,
    testing::Values(
        BringDownCase{"SomeExits", 3, 4, {"SS0", "000", "E0S"}, {2, 2, 0}, {0, -1, -1}, {{0, -0.9f, -3}}},
        BringDownCase{"ExitInEveryColumn", 3, 4, {"SSS", "0E0", "E0E"}, {2, 2, 2}, {0, 1, 0}, {}},
        BringDownCase{"EveryColumnOnWorld2Level17",
                      2,
                      17,
                      {"SSS", "0E0", "E0E"},
                      {2, 2, 2},
                      {0, 1, 0},
                      {{0, -0.9f, -3}, {1, 0.1f, -3}, {2, -0.9f, -3}}},
        BringDownCase{
            "LowerMarkCounts", 3, 4, {"EES", "E0S", "0E0"}, {-1, -1, 1}, {1, 0, -1}, {{0, 0.1f, -3}, {1, -0.9f, -3}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BoardBuilder, RocketStartsFillTheirSlots) {
    WriteTable(3, 4, Table(3, Square(3), kScore, Trailer(3, 3, "2:0$1:-1$")));
    InGameManager* root = Load(3, 4, 2);
    // Each "column:row$" entry fills the next slot, and a row of -1 is kept as written. The slot
    // without an entry stays at (0, 0).
    EXPECT_EQ(root->rocketPositions, (std::vector<engine::Vector2>{{2, 0}, {1, -1}, {0, 0}}));
    engine::World::Current().Reset();
    // Only a closing '$' completes an entry. Without it the trailing "1:-1" is dropped and its
    // slot stays at (0, 0).
    WriteTable(3, 4, Table(3, Square(3), kScore, Trailer(3, 3, "2:0$1:-1")));
    root = Load(3, 4, 2);
    EXPECT_EQ(root->rocketPositions, (std::vector<engine::Vector2>{{2, 0}, {0, 0}, {0, 0}}));
}

TEST_F(BoardBuilder, ATableEndingAfterItsMissionsKeepsTheTrailerAtZero) {
    WriteTable(3, 4, Table(3, Square(3)));
    InGameManager* root = Load(3, 4, 2);
    // The short table is logged, yet the level still loads and its trailer values keep their
    // defaults.
    EXPECT_TRUE(engine::Log::Contains("ERROR2!"));
    EXPECT_EQ(root->rocketRate, 0);
    EXPECT_EQ(root->bombDefault, 0);
    EXPECT_FALSE(root->teleporteri.has_value());
    EXPECT_TRUE(root->rocketPositions.empty());
}

TEST_F(BoardBuilder, TeleporterLinksAndFillChains) {
    // Exit 'b' at (1, 2), fed by the entry 'a' at (0, 1).
    WriteTable(3, 4, Table(3, {"RR", "RR", "RR"}, kScore, Trailer(2, 3, "", {"NNNb01", "a01NNN", "NNNNNN"})));
    InGameManager* root = Load(3, 4, 2);
    ASSERT_TRUE(root->teleporteri.has_value());
    ASSERT_EQ(root->teleporteri->size(), 1u);
    // Links are keyed by the exit's column and row, "12" for (1, 2), while x1 and y1 hold the
    // entry that feeds it.
    const TeleporterClass& link = root->teleporteri->at("12");
    EXPECT_EQ(link.key, "01");
    EXPECT_EQ(link.x1, 0);
    EXPECT_EQ(link.y1, 1);
    using Chain = std::vector<engine::Vector2>;
    // A chain climbs its column from the bottom. At the exit (1, 2) it jumps to the entry (0, 1)
    // and climbs on to (0, 2). The cell (0, 0) lies below the entry, so it forms a chain of its
    // own.
    EXPECT_EQ(root->_teleportList, (std::vector<Chain>{{{1, 0}, {1, 1}, {1, 2}, {0, 1}, {0, 2}}, {{0, 0}}}));
    EXPECT_TRUE(engine::Log::Contains("2###"));
    ASSERT_NE(FindAny("Tprter(Clone)"), nullptr);
    EXPECT_EQ(FindAny("Tprter(Clone)")->transform().position(), engine::Vector3(1, 2, 0));
    ASSERT_NE(FindAny("Tprter2(Clone)"), nullptr);
    EXPECT_EQ(FindAny("Tprter2(Clone)")->transform().position(), engine::Vector3(0, 1, 0));
}

TEST_F(BoardBuilder, WholeColumnChainsComeFirstLeftColumnFirst) {
    // Column 2's exit at its top is fed from column 0's bottom: columns 1 and 3 stay whole.
    WriteTable(3, 4,
               Table(3, Square(4), kScore,
                     Trailer(4, 4, "", {"NNNNNNb07NNN", "NNNNNNNNNNNN", "NNNNNNNNNNNN", "a07NNNNNNNNN"})));
    InGameManager* root = Load(3, 4, 2);
    using Chain = std::vector<engine::Vector2>;
    // Columns 1 and 3 touch no teleporter and come first. Column 2 follows and continues through
    // its exit into column 0, which therefore gets no chain of its own.
    const std::vector<Chain> expected = {
        {{1, 0}, {1, 1}, {1, 2}, {1, 3}},
        {{3, 0}, {3, 1}, {3, 2}, {3, 3}},
        {{2, 0}, {2, 1}, {2, 2}, {2, 3}, {0, 0}, {0, 1}, {0, 2}, {0, 3}},
    };
    EXPECT_EQ(root->_teleportList, expected);
}

TEST_F(BoardBuilder, TeleporterEntriesWithoutExitsLeaveTheLevelWithoutTeleporters) {
    WriteTable(3, 4, Table(3, {"RR", "RR"}, kScore, Trailer(2, 2, "", {"a01NNN", "NNNNNN"})));
    InGameManager* root = Load(3, 4, 2);
    // An 'a' without any matching 'b' logs the same text as a short table, and neither links nor
    // fill chains are kept.
    EXPECT_TRUE(engine::Log::Contains("ERROR2!"));
    EXPECT_FALSE(root->teleporteri.has_value());
    EXPECT_TRUE(root->_teleportList.empty());
}

TEST_F(BoardBuilder, DigLevelLowersTheFirstRowAndBuildsItsRows) {
    // A dig level's text goes on after the eight trailer items: three further board rows, their
    // countdown rows and a final flag, which arrives as rotateDeadDig.
    const std::string trailer = Trailer(3, 3) + "\nRRK\n1RR\nRDR\n000005\n000000\n000000\n1";
    WriteTable(3, 4, Table(3, Square(3), "DigInTurns\n7\n8\n9\n30\n3", trailer));
    InGameManager* root = Load(3, 4, 3);
    // Of 7, 8 and 9, tier 3 takes the last as its dig depth. The 30 after them is the move count
    // for the level.
    EXPECT_EQ(root->digLevel, 9);
    EXPECT_EQ(root->currentDigLevel, 9);
    EXPECT_EQ(InGameManager::firstRow, 2);
    EXPECT_EQ(InGameManager::movesSoFar, 30);
    EXPECT_TRUE(engine::Log::Contains("2###################"));
    engine::GameObject* line = FindAny("lineLevel");
    EXPECT_TRUE(line->GetComponent<engine::SpriteRenderer>()->enabled);
    // The line lies half a cell above firstRow, 2 + 0.5.
    EXPECT_EQ(line->transform().position(), engine::Vector3(0, 2.5f, 0));
    // Rows are stored bottom first, each cell as its kind plus two countdown characters, with "##"
    // for a zero countdown. The text row "RRK" with "000005" thus becomes "R##R##K05" and comes
    // last.
    EXPECT_EQ(root->digPrefabs, (std::vector<std::string>{"R##D##R##", "1##R##R##", "R##R##K05"}));
    EXPECT_TRUE(root->rotateDeadDig);
}

}  // namespace

namespace {

TEST_F(BoardBuilder, Level5FirstPlayPlacesTheTutorialBombAndStripe) {
    const std::string table = Table(5, Square(9));
    WriteTable(1, 5, table);
    // Each row starts one step further in the cycle R, G, B, Y, O, so no two neighbouring cells
    // share a colour.
    WriteCompanion(5, Table(5, {"RGBYORGBY", "GBYORGBYO", "BYORGBYOR", "YORGBYORG", "ORGBYORGB", "RGBYORGBY",
                                "GBYORGBYO", "BYORGBYOR", "YORGBYORG"}));
    InGameManager* root = Load(1, 5, 1);
    // The level's own table is 'R' throughout, so the bomb and the stripe come from the first-play
    // setup. The load at tier 2 below finds regular pieces in both cells.
    EXPECT_EQ(root->PieceAt(3, 4)->tipLoptice.gemType, GemTypeEnum::Bomb);
    EXPECT_EQ(root->PieceAt(4, 4)->tipLoptice.gemType, GemTypeEnum::SpecialHorizontal);
    EXPECT_FALSE(root->PieceAt(4, 4)->dontDestroyThisTurn);
    EXPECT_EQ(root->PieceAt(5, 4)->tipLoptice.gemType, GemTypeEnum::Regular);
    engine::World::Current().Reset();
    root = Load(1, 5, 2);
    EXPECT_EQ(root->PieceAt(3, 4)->tipLoptice.gemType, GemTypeEnum::Regular);
    EXPECT_EQ(root->PieceAt(4, 4)->tipLoptice.gemType, GemTypeEnum::Regular);
}

}  // namespace

namespace {

TEST_F(BoardBuilder, TrailerWeightsAndRatesReachTheController) {
    std::string trailer = Trailer(3, 3, "1:2$");
    // Overwrites the five characters "0\n0\n0" that Trailer begins with.
    trailer.replace(0, 5, "0.25\n1.5\n7");  // magic breaker weight, bomb weight, bomb countdown
    // The rocket line serves as an anchor: the eight characters from "1:2$" on include the two
    // rate lines behind it. It is searched for after the first replacement, which has already
    // moved it.
    trailer.replace(trailer.find("1:2$\n0\n0"), 8, "1:2$\n0.3\n0.2");  // rocket and chameleon rates
    WriteTable(3, 4, Table(3, Square(3), kScore, trailer));
    InGameManager* root = Load(3, 4, 2);
    EXPECT_FLOAT_EQ(root->verovatnocaPadanja, 0.25f);
    EXPECT_FLOAT_EQ(root->bombDropRate, 1.5f);
    EXPECT_EQ(root->bombDefault, 7);
    EXPECT_FLOAT_EQ(root->rocketRate, 0.3f);
    EXPECT_FLOAT_EQ(root->chameleonRate, 0.2f);
    EXPECT_EQ(root->rocketPositions[0], engine::Vector2(1, 2));
    // Fractions in these places must not be mistaken for a broken or short trailer.
    EXPECT_FALSE(engine::Log::Contains("ERROR2!"));
}

}  // namespace
