#pragma once

#include <array>
#include <string>
#include <string_view>

class GoalTable;

// The goal panel the map's level panel and the level's goal popup share: "TypeOfGame" and
// "Goal" with their shadow layers "TypeOfGame2" and "Goal2", filled with the mission names and
// one goal sentence per mission from a level table; with several missions, the list of names.
class GoalPanel {
public:
    // Where a goal sentence stands, by its mission kind.
    enum class Spot { UnderName, JellyInTurns, OnTop, Rocket };
    struct Placement {
        float y;
        // The mission name shows above the sentence, else the name starts the sentence or is left out.
        bool nameShown;
        bool nameInSentence;
    };
    // Each scene's placements (by Spot) and whether the mission name may break into rows.
    struct Layout {
        std::array<Placement, 4> spots;
        bool nameInRows;
    };

    // Fills the panel with `missions` missions at star tier `tier` (1 to 3). A missing key line or
    // goal value is logged after `where` and ends the filling.
    static void Fill(const GoalTable& table, int missions, int tier, const Layout& layout, std::string_view where);
    // Sets a text and its shadow layer, fitted on one line or in rows.
    static void SetLayered(const char* name, const char* shadowName, const std::string& value, bool rows);
    // "TypeOfGame" and its shadow layer shown or hidden.
    static void ShowMissionName(bool shown);
};
