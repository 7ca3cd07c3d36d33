#pragma once

#include <string>

namespace engine {

// What runs the frames: the window, or the headless runner with its fixed step.
class Backend {
public:
    virtual ~Backend() = default;
    // Reads the platform's events into the input state; false once the player closed the game.
    virtual bool PollEvents() = 0;
    // Seconds the coming frame stands for.
    virtual float FrameDelta() = 0;
    // Draws the world's renderers (nothing headless).
    virtual void Draw() = 0;
    // Shows the drawn frame and keeps the frame rate.
    virtual void Present() = 0;
    // Writes the last drawn frame as a PNG; false where nothing is drawn.
    virtual bool SaveScreenshot(const std::string& path) = 0;
};

}  // namespace engine
