#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <string>

#include "engine/Backend.h"

namespace engine {

class FrameTimeLog;
class SceneDrawer;
class TtfFonts;

// The game in an SDL2 window: portrait, resizable, drawn at the window's pixel size, vsync and at
// most 60 frames a second. The mouse is the touch (button 0 the finger), Escape and Backspace are
// the back key, closing the window quits, minimising it pauses the game. Only what changed in a
// frame is drawn again: straight into the window's back buffer where it keeps its pixels across a
// present (software GL), else into a kept texture copied to the window. A frame like the last is
// not presented again. GEMFALL_FRAME_TIMES=FILE in the environment writes each frame's CPU
// time there at exit.
class SdlBackend final : public Backend {
public:
    struct Options {
        std::string title = "gemfall";
        int width = 540;
        int height = 960;
        bool vsync = true;
        // The software renderer (tests, machines without a GPU).
        bool software = false;
        bool hidden = false;
        // Every frame stands for kFrameTime, whatever time it took, so that a scripted run repeats.
        bool fixedStep = false;
    };

    static constexpr float kFrameTime = 1.0f / 60.0f;
    // A frame never stands for more than this (a stall, a dragged window).
    static constexpr float kLongestFrame = 1.0f / 15.0f;

    // Opens the window; null, with a log line, when there is no display.
    static std::unique_ptr<SdlBackend> Open(const Options& options);
    static std::unique_ptr<SdlBackend> Open() { return Open(Options{}); }
    ~SdlBackend() override;
    SdlBackend(const SdlBackend&) = delete;
    SdlBackend& operator=(const SdlBackend&) = delete;

    bool PollEvents() override;
    float FrameDelta() override;
    void Draw() override;
    void Present() override;
    bool SaveScreenshot(const std::string& path) override;

    // The fonts the window draws with, for the text metrics to share.
    const std::shared_ptr<TtfFonts>& fonts() const { return fonts_; }

private:
    SdlBackend() = default;
    bool Start(const Options& options);
    // Starts SDL's video and makes the window.
    bool OpenWindow(const Options& options);
    void UpdateSize();
    // Whether the window's back buffer still holds what was drawn into it after a present.
    bool BackBufferKept();
    SDL_Texture* FrameTexture();
    SDL_FPoint ToPixels(int x, int y) const;

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* frame_ = nullptr;  // the kept frame
    std::shared_ptr<TtfFonts> fonts_;
    std::unique_ptr<SceneDrawer> drawer_;
    std::unique_ptr<FrameTimeLog> frameTimes_;
    int width_ = 0, height_ = 0;
    bool drawn_ = false;
    bool backBufferKept_ = false;
    bool drawsDirect_ = false;  // the last frame went straight into the back buffer
    bool frameKept_ = false;    // the back buffer, or else frame_, holds the last frame drawn
    bool shown_ = false;        // the window shows frame_ as it is
    bool exposed_ = false;      // the window must be shown again
    bool minimised_ = false;
    bool fixedStep_ = false;
    bool seen_ = true;  // false on SDL's dummy video driver, whose frames nobody sees
    uint64_t lastDelta_ = 0;
    uint64_t lastPresent_ = 0;
};

}  // namespace engine
