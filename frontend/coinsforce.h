#pragma once

#include <optional>

#include "engine/Component.h"
#include "engine/Ref.h"

namespace engine {
class GameObject;
class TextMesh;
}  // namespace engine

// Kept across scenes, it shows the coin balance on its text, written when the balance changes.
class coinsforce : public engine::Component {
    GEMFALL_COMPONENT(coinsforce)
public:
    static void Describe(engine::TypeBuilder<coinsforce>& type);
    engine::Ref<engine::GameObject> txt;
    void SetUp() override;
    // Takes txt's text, as set by then.
    void Start() override;
    void FrameStep() override;

private:
    engine::Ref<engine::TextMesh> text_;
    std::optional<int> shown_;
};
