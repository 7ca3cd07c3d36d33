#pragma once

#include "engine/Component.h"

// Animation event of the moves counter's clip: "movesText" shows the moves left.
class PostaviBrojPoteza : public engine::Component {
    GEMFALL_COMPONENT(PostaviBrojPoteza)
public:
    static void Describe(engine::TypeBuilder<PostaviBrojPoteza>& type);
    void Function();
};
