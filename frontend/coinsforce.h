#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"

namespace engine {
class GameObject;
}

// Kept across scenes, it shows the coin balance on its text every frame.
class coinsforce : public engine::Component {
    GEMFALL_COMPONENT(coinsforce)
public:
    static void Describe(engine::TypeBuilder<coinsforce>& type);
    engine::Ref<engine::GameObject> txt;
    void FrameStep() override;
};
