#include "levelflow/GoalTable.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

// The header and key lines a goal panel reads; numbers are whole or none, a carriage return aside.
TEST(GoalTable, ReadsTheHeaderAndTheFirstKeyLine) {
    struct Case {
        const char* name;
        std::string text;
        std::optional<int> rows;
        std::optional<int> missions;
        int firstKeyLine;
    };
    const Case cases[] = {
        {"one mission", "3\n2\n5\nRRR\nRRR\nScoreInTurns", 2, 1, 5},
        {"two missions", "3\n2\n5\n#2\nRRR\nRRR\nJellyInTurns", 2, 2, 6},
        {"carriage returns", "3\r\n2\r\n5\r\n#2\r\nRRR", 2, 2, 6},
        {"a row count with letters after it", "3\n12abc\n5\nRRR", std::nullopt, 1, 3},
        {"a mission count that is no number", "3\n2\n5\n#two\nRRR", 2, std::nullopt, 6},
        {"an empty table", "", std::nullopt, 1, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const GoalTable table = GoalTable::Read(c.text);
        EXPECT_EQ(table.rows, c.rows);
        EXPECT_EQ(table.MissionCount(), c.missions);
        EXPECT_EQ(table.FirstKeyLine(), c.firstKeyLine);
    }
}

TEST(GoalTable, ABlockTakesItsKindsLinesAndValuesLoseTheirCarriageReturn) {
    const GoalTable table = GoalTable::Read(
        "3\n2\n5\n#"
        "3\nRRR\nRRR\nBringDownInTurns\n4\n20\n18\n16\n000\n000\nDigInTime\n1\n2\n3\n60\n1\nScoreInTurns\r\n9\r");
    EXPECT_EQ(table.NextKeyLine(6), 13);   // bring down: key, count, three tiers and the rows
    EXPECT_EQ(table.NextKeyLine(13), 19);  // dig: six lines
    EXPECT_EQ(table.NextKeyLine(19), 24);  // a key with a carriage return is no known kind: five
    EXPECT_EQ(table.Value(20), "9");
    EXPECT_EQ(table.Line(20), "9\r");
    EXPECT_EQ(table.Value(21), std::nullopt);
    EXPECT_EQ(table.Line(21), "");
}

}  // namespace
