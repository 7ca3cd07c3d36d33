#pragma once

#include "engine/Component.h"

// The transition curtain: kept across scene loads and drawn above the scenes, closed ("Intro Prelaz")
// before a scene is left and opened ("Intro izlaz") over the next. Its clips call the two events:
// the opening's sound, and the end of the closing, which in the level scene reloads it for the next
// level or, every eleventh time while the player has not rated the game, shows the rate prompt.
class IntroAnimationManager : public engine::Component {
    GEMFALL_COMPONENT(IntroAnimationManager)
public:
    static void Describe(engine::TypeBuilder<IntroAnimationManager>& type);

    // Next-level transitions since the rate prompt was last shown, or since the run began.
    inline static int brojac = 0;
    // The transition on which the rate prompt shows instead of the reload, counted from 0.
    static constexpr int kTransitionsBeforeRate = 10;
    static constexpr int kRenderQueue = 3000;

    void SetUp() override;
    void OdlaziAnim();
    void funkOdlazi();
};
