#pragma once

#include <string_view>

// The three stars of a screen (the win screen's stars, the tier stars of the goal popup and of the
// map's level panel) light by one rule: a lone star is the middle one, a second joins on its left
// and the third on its right. The stars are named "<prefix>1" to "<prefix>3" in the order they
// light; the scene gives the row's three places.
class StarRow {
public:
    static constexpr int kStars = 3;

    // The place, 0 (left) to 2 (right), of the n-th star lit (1 to 3).
    static int PlaceOf(int nth);
    // Whether the place shows a star when `stars` are lit.
    static bool Lit(int place, int stars);
    // Stands star n of the row on the place it lights at, taking the places (position and size)
    // the scene gave the row's three stars, ordered left to right. A missing star leaves the row.
    static void Arrange(std::string_view prefix);
};
