#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/ShippedGame.h"

// Level 7 of world 1 started directly, as a player plays it: its board painted and one swap that
// wins the level, or one that spends its only move and loses it.
class ShippedLevel : public ShippedGame {
public:
    static constexpr int64_t kPaint = 300;  // the board is at rest and the doors are open
    static constexpr int64_t kSwap = 360;

    static constexpr const char* kLevel = "--world 1 --level 7";

    void SetUp() override {
        ShippedGame::SetUp();
        arguments = kLevel;
    }

protected:
    // The collect goal's colour of this run, as a level-table letter: the first of its name for
    // the six colours a goal can have.
    char GoalColour() {
        const std::string colour =
            Value(Block(RunTo(kPaint - 1, {"state"}), "state", kPaint - 1), "collectCandyRegular[0].boja");
        EXPECT_NE(std::string("RBGYOP").find(colour.front()), std::string::npos) << colour;
        return colour.front();
    }

    // A swap that wins: the road test's board, its green pieces turned to the goal's colour, and
    // the colour bomb swapped with one of them.
    void PlayTheWinningSwap() {
        const char goal = GoalColour();
        std::ifstream in(GEMFALL_FIXTURE_DIR "/worldmap/level1-7-colour-bomb.txt");
        std::ofstream out(dir / "win-board.txt");
        for (std::string row; std::getline(in, row);) {
            // Every cell is two letters and a blank: its colour letter at 0, 3, 6 ...
            for (size_t at = 0; at < row.size(); at += 3)
                if (row[at] == 'G' || row[at] == goal) row[at] = row[at] == 'G' ? goal : 'G';
            out << row << "\n";
        }
        out.close();
        road += "at " + std::to_string(kPaint) + " paintboard " + (dir / "win-board.txt").string() + "\n";
        road += "at " + std::to_string(kSwap) + " drag cell 4 5 cell 4 4\n";
    }

    // A swap that spends the level's one move on a run of another colour: a board with no run, but
    // for the first row's third piece, whose swap upwards lines up three.
    void PlayTheLosingSwap() {
        std::filesystem::create_directories(dir / "overlay" / "Tables");
        std::ifstream table(GEMFALL_ASSET_DIR "/Tables/TableLevel7.txt");
        std::ofstream oneMove(dir / "overlay" / "Tables" / "TableLevel7.txt");
        int row = 0;
        for (std::string line; std::getline(table, line); ++row) oneMove << (row == 16 ? "1" : line) << "\n";
        oneMove.close();
        arguments += " --assets " + Quote((dir / "overlay").string());

        const char goal = GoalColour();
        std::string palette;
        for (char colour : std::string("RBGYOP"))
            if (colour != goal && palette.size() < 4) palette += colour;
        std::ofstream board(dir / "lose-board.txt");
        for (int r = 8; r >= 0; --r)
            for (int c = 0; c < 9; ++c) {
                const char colour = r == 0 && c == 1 ? palette[0] : palette[static_cast<size_t>((c + 2 * r) % 4)];
                board << colour << 'R' << (c == 8 ? "\n" : " ");
            }
        board.close();
        road += "at " + std::to_string(kPaint) + " paintboard " + (dir / "lose-board.txt").string() + "\n";
        road += "at " + std::to_string(kSwap) + " drag cell 2 0 cell 2 1\n";
    }

    static int Coins(const std::string& out, int64_t frame) {
        const std::string coins = Value(Block(out, "prefs", frame), "coins");
        return coins.starts_with("int:") ? std::stoi(coins.substr(4)) : -1;
    }
};
