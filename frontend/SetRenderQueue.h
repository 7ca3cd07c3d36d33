#pragma once

#include "engine/Component.h"
#include "engine/Material.h"

// Gives the material of its object's renderer a render queue, at set-up and again on the message
// "funk" (sent after a text's font, and so its material, has changed).
class SetRenderQueue : public engine::Component {
    GEMFALL_COMPONENT(SetRenderQueue)
public:
    static void Describe(engine::TypeBuilder<SetRenderQueue>& type);

    int renderQueue = engine::Material::kDefaultRenderQueue;

    void SetUp() override { funk(); }
    void funk();
};
