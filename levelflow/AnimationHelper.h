#pragma once

#include <string>

#include "engine/Component.h"

// Animation events of the start, map and level scenes: the title's sound, the map's help clip that
// waits half way for a tap, and the piggy bank's squeal and payout.
class AnimationHelper : public engine::Component {
    GEMFALL_COMPONENT(AnimationHelper)
public:
    static void Describe(engine::TypeBuilder<AnimationHelper>& type);

    // A help clip has paused itself half way and waits for the map's next tap.
    inline static bool pausedHalfWay = false;
    static constexpr int kCoinsAfterWin = 10;
    static constexpr int kCoinsAfterLoss = 5;

    void pustiZvukZaLogoStart();
    // Holds the clip ime of this object where it is until the map's next tap gives it speed again.
    void PauseAtHalf(std::string ime);
    void SkviciSvinja();
    // The piggy bank pays what the won level (10 coins) or the refused continue (5) owes.
    void AnimirajSvinju();
};
