#pragma once

#include <array>
#include <string_view>
#include <vector>

// The shipped levels in short. Each world lists the missions of its twenty levels, its colour
// counts and the cells its boards carry; the composer turns a world's line and a level number into
// a table. The first-play colours of world 1 levels 1 to 5 are written out, since the tutorial
// points at fixed cells.
class LevelDesign {
public:
    static constexpr int kWorlds = 11;
    static constexpr int kLevelsPerWorld = 20;
    static constexpr int kSide = 9;

    struct World {
        // Twenty tokens, one a level: S score, B bring-down, C collect, J jelly, R rocket,
        // W balance, D dig; upper case plays on moves, lower case on the clock; '+' joins two.
        std::string_view missions;
        int colours;       // levels 1 to 10
        int laterColours;  // levels 11 to 20
        // Cell letters its boards carry from level 1; those after '|' join from level 11.
        std::string_view cells;
    };

    using Board = std::array<std::string_view, kSide>;  // top row first

    static const World& WorldAt(int world);
    // Board outlines: '.' a playing cell, 'D' dead, 'M' pass-through dead, 'N' no cell.
    static const std::vector<Board>& Shapes();
    // Companion colours of world 1 levels 1 to 5, top row first.
    static const Board& TutorialColours(int level);
};
