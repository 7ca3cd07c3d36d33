#pragma once

#include "engine/Component.h"
#include "engine/Tintable.h"

// A renderer stand-in that clips can tint and switch off.
class ClipTintProbe : public engine::Component, public engine::Tintable {
    GEMFALL_COMPONENT(ClipTintProbe)
public:
    engine::Color GetTint() const override { return tint; }
    void SetTint(engine::Color value) override { tint = value; }
    engine::Color tint = engine::Color::white();
};
