#pragma once

#include "engine/Math.h"

class GemScript;

// Pieces gliding to a point outside the board logic: the reshuffle's and the restart's fly-out
// and return, and the glide to a fixed point. The glides started in one frame are stepped by one
// routine of the level controller, where a routine a piece would cost a resume per piece per
// frame; each glide still waits and steps as a routine of its own would, in the order started.
class PieceGlides {
public:
    enum class End { Stay, LeaveMovingList, Destroy };

    struct Glide {
        engine::Vector3 target;
        float speed;
        // The wait before the first step: these seconds, or the next frame when negative.
        float delay;
        // Steps every frame, or after a wait of a thousandth of a second (the same at a normal
        // frame rate, none while the clock stands).
        bool everyFrame;
        End end;
    };

    // A piece glides one way at a time: a new glide ends the one it had.
    static void Start(GemScript& piece, const Glide& glide);
    // Some piece is still on its way.
    static bool Gliding();
};
