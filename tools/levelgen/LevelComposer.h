#pragma once

#include <array>
#include <cstdint>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "level/LevelTable.h"
#include "tools/levelgen/LevelDesign.h"

// Makes the table of one level from its world's design line: the board outline, the cells the
// world carries so far, the missions with goals for the three star tiers, and the trailer. The same
// world and level always give the same table.
class LevelComposer {
public:
    LevelComposer(int world, int level);

    LevelTable Compose();

private:
    static constexpr int kSide = LevelDesign::kSide;

    int Roll(int low, int high);               // inclusive
    bool Asks(std::string_view family) const;  // a mission of this family
    bool Paired() const;                       // two missions
    bool Carries(char letter) const;
    bool IsCell(int column, int row) const;
    char& At(int column, int row) { return cells_[row][column]; }
    // A free plain cell in rows [lowRow, highRow] of the given columns, if one is left.
    bool PickCell(int lowRow, int highRow, int lowColumn, int highColumn, int& column, int& row);

    void ComposeTutorial();
    void ParseMissions();
    void ChooseOutline();
    void PlaceTeleporters();
    void PlaceMissionCells();
    void SprinkleCells();
    void PlaceDigStones();
    std::string StoneLetters() const;  // stones of the world so far, '1' at least
    char DigStone();
    int DigFirstRow() const;
    int FewerChains() const;  // 1 on boards of six colours, else 0
    int JellyCells() const;
    int JellyEvery() const;  // every this many jelly cells one has two layers; 0: none
    int JellyLayers() const;
    int BringDownCount() const;
    int DigDepth(int tier) const;
    struct Retune {
        int world = 0, level = 0;
        int extraMoves = 0;     // on the clock, four seconds each
        int extraDigDepth = 0;  // rows
        int extraColours = 0;   // fewer when below 0
    };
    const Retune& Retuned() const;
    float RocketRate() const;
    void ComposeMissions();
    LevelTable::Mission Block(GameTypes kind, int budget);
    int BaseBudget(GameTypes kind) const;
    LevelTable::GoalList CollectGoals(int tier);
    void BalancePans(int tier, LevelTable::GoalList& left, LevelTable::GoalList& right) const;
    void PlaceJelly(LevelTable::Mission& mission);
    void PlaceBringDownLayer(LevelTable::Mission& mission);
    std::pair<int, int> ExitColumns() const;  // columns where pieces to bring down leave
    void ColourJumpers();
    void ComposeTrailer();
    void ComposeDigRows();
    void Finish();

    int world_;
    int level_;
    int global_;
    std::mt19937 random_;
    std::string letters_;  // cell letters this level may carry
    std::vector<GameTypes> kinds_;
    std::array<std::string, kSide> cells_;  // [row][column], row 0 at the bottom
    std::array<std::array<bool, kSide>, kSide> reserved_{};
    bool teleporters_ = false;
    int collectEntries_ = 0;
    int stones_ = 0;
    LevelTable table_;
};
