#pragma once

#include <functional>
#include <vector>

// The game's run-wide state: every static of the level controller and the pieces, and the game's
// other statics (the texts of the chosen language, the sound switches, the input copy, the toast,
// the lives, the once-a-run lines of the stand-ins). Reset gives each the value it had when the
// program started, as a new run finds it; tests and the play bot call it between plays, and
// nothing else resets a game static. A new static of the game joins the list in GameRunState.cpp.
class GameRunState {
public:
    static void Reset();

private:
    // One putting-back per static, made while the program starts.
    static const std::vector<std::function<void()>> restorers;
};
