#pragma once

#include "engine/Backend.h"

namespace engine {

// Runs the frames with no window: a fixed 1/60 s step, input only from a script, nothing drawn.
class HeadlessBackend final : public Backend {
public:
    static constexpr float kFrameTime = 1.0f / 60.0f;

    bool PollEvents() override;
    float FrameDelta() override { return kFrameTime; }
    void Draw() override {}
    void Present() override {}
    bool SaveScreenshot(const std::string& path) override;
};

}  // namespace engine
