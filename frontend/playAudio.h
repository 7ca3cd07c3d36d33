#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"

namespace engine {
class GameObject;
}

// Plays the saucer's sound "soundBrodicPodize" when its clip reaches the event.
class playAudio : public engine::Component {
    GEMFALL_COMPONENT(playAudio)
public:
    static void Describe(engine::TypeBuilder<playAudio>& type);

    engine::Ref<engine::GameObject> sound;

    void SetUp() override;
    void playThisAudio();
};
