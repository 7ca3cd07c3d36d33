#pragma once

#include "engine/Component.h"

// Animation event of the life shop's clip: while the shop is being hidden (the clip runs
// backwards) its holder goes back to its resting place.
class animationOfHeart : public engine::Component {
    GEMFALL_COMPONENT(animationOfHeart)
public:
    static void Describe(engine::TypeBuilder<animationOfHeart>& type);
    void moveBack();
};
