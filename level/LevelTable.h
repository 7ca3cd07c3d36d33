#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "board/CollectTypeEnum.h"
#include "level/GameTypes.h"

// Everything one level table says, as read from its text: header, board rows, mission blocks
// with the values of all three star tiers, and the trailer. The board builder applies it for the
// tier of a play; nothing here makes game objects. Fields named like the level controller's
// fields carry what the controller copies into them.
struct LevelTable {
    // Largest board the level scene lays out; bigger sizes are cut to it.
    static constexpr int kMaxColumns = 25;
    static constexpr int kMaxRows = 20;
    // What a level can play with. Moves, seconds, scores and goal counts outside 1..max refuse
    // the table; the other numbers are brought to the nearest bound.
    static constexpr int kMaxMissions = 14;
    static constexpr int kMaxMoves = 999;
    static constexpr int kMaxSeconds = 3600;
    static constexpr int kMaxScore = 9'999'999;
    static constexpr int kMaxGoalCount = 999;
    static constexpr int kMaxDigDepth = 99;
    static constexpr int kMaxBalanceGap = 999;
    static constexpr int kMaxCountdown = 99;
    static constexpr float kMaxDropWeight = 100;

    // One goal-list entry: a count, and the goal letter written after it (0 for a colour goal).
    struct GoalEntry {
        int number = 0;
        char letter = 0;

        CollectTypeEnum Tip() const;
        friend bool operator==(const GoalEntry&, const GoalEntry&) = default;
    };
    using GoalList = std::vector<GoalEntry>;

    struct Mission {
        GameTypes kind = GameTypes::PointsTurns;
        int keyLine = 0;  // index of the key in `lines`
        // Per tier (index tier - 1): the score to reach (score kinds), the moves or seconds
        // (bring-down and jelly kinds) or the dig depth (dig kinds).
        std::array<int, 3> tierValue{};
        // Per tier: the goal list (collect), the rocket list (rocket) or the left pan (balance).
        std::array<GoalList, 3> tierGoals;
        std::array<GoalList, 3> tierRightPan;
        // The fixed moves or seconds line of score, collect, rocket, balance and dig blocks.
        int movesOrSeconds = 0;
        int bringDownCount = 0;
        int maxBalanceGap = 0;
        int firstRow = 0;  // dig: as written; the builder lowers it by one
        // Jelly digits or bring-down marks, top row first, one character per column.
        std::vector<std::string> layer;
        // Bring-down kinds: row of the 'S' and 'E' mark per column, -1 where there is none.
        std::vector<int> bringDownStartPos;
        std::vector<int> bringDownEndPos;

        int MovesOrSeconds(int tier) const;
        char LayerAt(int column, int row) const;
    };

    struct Countdown {
        int column = 0;
        int row = 0;
        int value = 0;
        friend bool operator==(const Countdown&, const Countdown&) = default;
    };
    struct RocketStart {
        float x = 0;
        float y = 0;
        friend bool operator==(const RocketStart&, const RocketStart&) = default;
    };
    // An 'a' cell: it feeds every exit of its key.
    struct TeleporterEntry {
        int column = 0;
        int row = 0;
        std::string key;
    };
    // A 'b' cell with the entry that feeds it ((0, 0) when no entry has its key).
    struct TeleporterExit {
        int column = 0;
        int row = 0;
        std::string key;
        int x1 = 0;
        int y1 = 0;
    };

    std::string name;
    std::vector<std::string> lines;  // the text cut at line feeds, nothing trimmed
    // Why the level cannot be played ("line 7: moves 0 is out of 1..999"); empty when it can.
    // A refused table has no board, no missions, or no valid moves, seconds or goals.
    std::string refusal;
    bool Playable() const { return refusal.empty(); }

    int brojKolona = 0;
    int brojVrsta = 0;
    int brojRazlBoja = 0;
    int numberOfMissions = 1;
    int toAdd = 5;
    std::vector<std::string> board;  // top row first, exactly brojKolona cell letters each
    std::vector<Mission> missions;

    // Trailer items 1 to 8, read under one guard: false when the read stopped early ("ERROR2!");
    // what was read before the stop stays.
    bool trailerComplete = false;
    float verovatnocaPadanja = 0;
    float bombDropRate = 0;
    int bombDefault = 0;
    std::vector<Countdown> countdowns;
    std::vector<RocketStart> rocketPositions;  // brojKolona slots once the rocket line is read
    float rocketRate = 0;
    float chameleonRate = 0;
    std::vector<TeleporterExit> teleporterExits;
    std::vector<TeleporterEntry> teleporterEntries;
    // Dig levels: per board row (0 at the bottom) three characters per column, the cell letter
    // and the countdown digits of a K or U cell ("##" for none).
    std::vector<std::string> digPrefabs;
    bool rotateDeadDig = false;

    // Fixed colour letters of the first-play companion table, top row first; empty unless read.
    std::vector<std::string> tutorialColours;

    // Cell letter at (column, row), row 0 at the bottom; 'N' outside the board.
    char Cell(int column, int row) const;
    // Colour letter of the companion table at (column, row); 0 when there is none.
    char TutorialColour(int column, int row) const;
    bool HasMission(GameTypes kind) const;
    bool IsDigLevel() const;
    bool HasTeleporters() const { return !teleporterExits.empty(); }

    // The kind a key names; none for text that matches no key (read as "ScoreInTurns").
    static std::optional<GameTypes> KindOfKey(std::string_view key);
    static std::string_view KeyOf(GameTypes kind);
    // The key without "InTurns" / "InTime": the Turns and Time kinds of one mission share it.
    static std::string_view FamilyOf(GameTypes kind);
    static bool IsTimeKind(GameTypes kind);
    // Lines of a block, key included, on a board of `rows` rows.
    static int BlockLength(GameTypes kind, int rows);
};

// Reads a level table. Never fails: anything malformed is logged with the table's name and the
// line (counted from 1) and read as the level format says, or mended where reading it as written
// would break the level (the mends are listed where they are made).
LevelTable ReadLevelTable(std::string_view text, std::string_view tableName);

// Reads the first-play companion table, whose board lines stand where `table`'s do.
void ReadTutorialColours(LevelTable& table, std::string_view text, std::string_view tableName);
