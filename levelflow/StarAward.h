#pragma once

#include <string>

#include "services/ProgressKeys.h"

// The saved progress of a won level: its stars (absent: locked; 0: open; 1 to 3 held), the next
// level opened by a first win, three-star mode after level 20, and the best score.
class StarAward {
public:
    struct Result {
        bool pustiPrase = false;     // a new star was earned (or a tutorial play): the piggy bank plays
        bool showNextStar = false;   // the win screen offers to play for the next star
        bool starKeyExists = false;  // the level was open; without the key nothing is saved
    };

    // The win's star update for a play at tier startStars; saves what it writes.
    static Result Award(int world, int level, int startStars, bool tutorial);
    // Raises the best score to score when it beats it; the best score as stored after.
    static int SaveHighScore(int world, int level, int score);
    // The stars a level holds for the win screen: 0 unless 1 to 3.
    static int HeldStars(int world, int level);
};
