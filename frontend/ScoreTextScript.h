#pragma once

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"

namespace engine {
class TextMesh;
}

// The floating score text: it stays 0.7 s, fades over about ten frames, and its holder goes
// half a second after the text has faded.
class ScoreTextScript : public engine::Component {
    GEMFALL_COMPONENT(ScoreTextScript)
public:
    static void Describe(engine::TypeBuilder<ScoreTextScript>& type);
    void Start() override;
    void FrameStep() override;

    engine::Ref<engine::TextMesh> tMesh;

private:
    engine::Color colour;
    float startTime = 0;
    bool leaving = false;
};
