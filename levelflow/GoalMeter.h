#pragma once

// The goal meter beside the board ("Energija poeniholder" with its bar "Energija poeni"): the
// holder's height and the bar's texture show the share of the goal met.
class GoalMeter {
public:
    static void Show(float width, float fill);
    // The share of a goal of total met with left to go; a goal of nothing (or less) is met.
    static float Share(int total, int left);
};
