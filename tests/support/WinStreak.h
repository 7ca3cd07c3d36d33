#pragma once

#include <string>

// Levels of world 2 won one after another through the win screen's Next, each a quiet level whose
// one move wins it: the eleventh Next of a player who has never rated brings the rate prompt.
struct WinStreak {
    static constexpr int kWorld = 2;
    static constexpr int kFirstLevel = 3;
    static constexpr int kWins = 11;
    static constexpr const char* kOneMoveWon = "ScoreInTurns\n10\n20\n30\n1";

    // Frames between the steps of a win: the first level's swap from its start; the win screen's
    // Next from the swap; the level loaded again from Next; the goal popup's Play from then; the
    // swap from Play.
    static constexpr int kFirstSwap = 150;
    static constexpr int kWinScreenUp = 1500;
    static constexpr int kNextLoads = 270;
    static constexpr int kGoalPopupUp = 120;
    static constexpr int kDoorsOpen = 60;

    // The saved setting that keeps a level's first-play tutorial away.
    static std::string TutorialSeen(int level) { return "tutorijalNivo" + std::to_string(level); }
    // The level table's file name of a level of the streak.
    static std::string TableFile(int level) {
        return "Tables/TableLevel" + std::to_string(level + 20 * (kWorld - 1)) + ".txt";
    }
};
