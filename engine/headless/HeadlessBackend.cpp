/*
 * Lets the frame loop run without a window: polling resets the per-frame input and never asks to
 * stop, and screenshots are refused.
 */
#include "engine/headless/HeadlessBackend.h"

#include "engine/InputState.h"
#include "engine/Log.h"

namespace engine {

bool HeadlessBackend::PollEvents() {
    InputState::BeginFrame();
    return true;
}

bool HeadlessBackend::SaveScreenshot(const std::string& path) {
    Log::Write("No screenshot without a window: ", path);
    return false;
}

}  // namespace engine
