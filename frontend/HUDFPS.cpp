/*
 * Measures the frame rate over intervals of updateInterval seconds and writes it to the text mesh
 * on the same object. SetUp sizes the text for the screen and starts the countdown; FrameStep adds
 * up one rate per frame and, when the countdown ends, shows the average and starts afresh.
 */
#include "frontend/HUDFPS.h"

#include <cstdio>

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Screen.h"
#include "engine/TextMesh.h"
#include "engine/Time.h"

GEMFALL_REGISTER_COMPONENT(HUDFPS);

namespace {
constexpr engine::Color kYellow{1, 0.92f, 0.016f, 1};
constexpr engine::Color kGreen{0, 1, 0, 1};
}  // namespace

void HUDFPS::Describe(engine::TypeBuilder<HUDFPS>& type) { type.Field("updateInterval", &HUDFPS::updateInterval); }

void HUDFPS::SetUp() {
    timeleft = updateInterval;
    auto* text = GetComponent<engine::TextMesh>();
    if (!text) return;
    text->fontSize = engine::Screen::height / 20;
    // One pixel of the font is one pixel of the screen.
    if (const engine::Camera* camera = engine::Camera::main())
        text->characterSize = 2 * camera->orthographicSize / static_cast<float>(engine::Screen::height) /
                              engine::TextMesh::kUnitsPerPixel;
}

void HUDFPS::FrameStep() {
    const float frameTime = engine::Time::unscaledDeltaTime;
    timeleft -= frameTime;
    // At time scale 1, frames of 0.01 and 0.04 seconds add 100 and 25, shown as 62.50. A zero
    // frame time would divide by zero.
    if (frameTime > 0) accum += engine::Time::timeScale / frameTime;
    ++frames;
    if (timeleft > 0) return;
    const float rate = accum / static_cast<float>(frames);
    if (auto* text = GetComponent<engine::TextMesh>()) {
        text->text = Format(rate);
        text->material().color = rate < kSlowRate ? kYellow : kGreen;
    }
    timeleft = updateInterval;
    accum = 0;
    frames = 0;
}

std::string HUDFPS::Format(float rate) {
    char line[32];
    std::snprintf(line, sizeof line, "%.2f FPS", static_cast<double>(rate));
    return line;
}
