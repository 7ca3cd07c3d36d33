#pragma once

#include "engine/NotifyingFlag.h"

// Brings every resting piece back to the step list when the level ends: after the end each piece
// counts frames towards its clean-up.
struct LevelEndWake {
    void operator()(bool ended) const;
};

// Whether the level has ended.
using LevelEndFlag = engine::NotifyingFlag<LevelEndWake>;
