#include "engine/sdl/SdlBackend.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string_view>

#include "engine/Application.h"
#include "engine/InputState.h"
#include "engine/Log.h"
#include "engine/Screen.h"
#include "engine/World.h"
#include "engine/sdl/FrameTimeLog.h"
#include "engine/sdl/SceneDrawer.h"
#include "engine/sdl/TtfFonts.h"

namespace engine {

namespace {

constexpr Uint32 kSubsystems = SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER;
constexpr const char* kSoftwareGlThreads = "2";
constexpr const char* kComposeTable = "XCOMPOSEFILE";

int ButtonIndex(Uint8 button) {
    switch (button) {
        case SDL_BUTTON_LEFT: return 0;
        case SDL_BUTTON_RIGHT: return 1;
        case SDL_BUTTON_MIDDLE: return 2;
        default: return -1;
    }
}

int KeyCode(SDL_Keycode key) {
    if (key == SDLK_ESCAPE || key == SDLK_BACKSPACE || key == SDLK_AC_BACK) return InputState::kBackKey;
    return static_cast<int>(key);
}

}  // namespace

std::unique_ptr<SdlBackend> SdlBackend::Open(const Options& options) {
    std::unique_ptr<SdlBackend> backend(new SdlBackend);
    if (!backend->Start(options)) return nullptr;
    return backend;
}

bool SdlBackend::OpenWindow(const Options& options) {
    if (SDL_InitSubSystem(kSubsystems) != 0) {
        Log::Write("No window: ", SDL_GetError());
        return false;
    }
    // Fit the portrait window on the display, keeping its shape.
    int width = options.width, height = options.height;
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.h > 0 && height > usable.h * 92 / 100) {
        width = width * usable.h * 92 / 100 / height;
        height = usable.h * 92 / 100;
    }
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.hidden) flags |= SDL_WINDOW_HIDDEN;
    window_ =
        SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
    if (!window_) {
        Log::Write("No window: ", SDL_GetError());
        return false;
    }
    return true;
}

bool SdlBackend::Start(const Options& options) {
    // Without a GPU, Mesa's software GL starts a rasterising thread per core. For a 2D frame drawn
    // mostly in parts two threads keep it well inside the frame time, and each one more costs the
    // main thread a wake-up at every flush.
    // Read when GL starts; a value the player set wins.
    setenv("LP_NUM_THREADS", kSoftwareGlThreads, 0);
    // The game takes no typed text, so the window's input method needs no compose table: reading
    // the locale's (thousands of lines) took a good part of the window's start. Only for the
    // start, unless the player named a table: what the game runs later gets the environment as
    // it was.
    const bool composeTableUnset = !std::getenv(kComposeTable);
    if (composeTableUnset) setenv(kComposeTable, "/dev/null", 1);
    const bool opened = OpenWindow(options);
    if (composeTableUnset) unsetenv(kComposeTable);
    if (!opened) return false;
    const Uint32 vsync = options.vsync ? SDL_RENDERER_PRESENTVSYNC : 0;
    if (!options.software)
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE | vsync);
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
    if (!renderer_) {
        Log::Write("No renderer: ", SDL_GetError());
        return false;
    }
    fonts_ = std::make_shared<TtfFonts>();
    drawer_ = std::make_unique<SceneDrawer>(renderer_, fonts_);
    UpdateSize();
    if (const char* path = std::getenv("GEMFALL_FRAME_TIMES"); path && *path)
        frameTimes_ = std::make_unique<FrameTimeLog>(path);
    lastDelta_ = lastPresent_ = SDL_GetPerformanceCounter();
    fixedStep_ = options.fixedStep;
    const char* driver = SDL_GetCurrentVideoDriver();
    seen_ = !driver || std::string_view(driver) != "dummy";
    return width_ > 0 && height_ > 0;
}

SdlBackend::~SdlBackend() {
    frameTimes_.reset();
    drawer_.reset();
    if (frame_) SDL_DestroyTexture(frame_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    fonts_.reset();
    SDL_QuitSubSystem(kSubsystems);
}

void SdlBackend::UpdateSize() {
    int width = 0, height = 0;
    SDL_GetRendererOutputSize(renderer_, &width, &height);
    if (width < 1 || height < 1 || (width == width_ && height == height_)) return;
    if (frame_) SDL_DestroyTexture(frame_);
    frame_ = nullptr;
    width_ = width;
    height_ = height;
    drawn_ = false;
    frameKept_ = false;
    backBufferKept_ = BackBufferKept();
    Screen::SetSize(width, height);
}

bool SdlBackend::BackBufferKept() {
    // Two shades of near black presented in turn: back buffers that take turns show the first, or
    // one never drawn. Each present after the first waits for the display's next refresh, so no
    // more are made.
    SDL_SetRenderTarget(renderer_, nullptr);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    for (Uint8 shade = 1; shade <= 2; ++shade) {
        SDL_SetRenderDrawColor(renderer_, shade, 0, 0, 255);
        SDL_RenderClear(renderer_);
        SDL_RenderPresent(renderer_);
    }
    Uint32 pixel = 0;
    const SDL_Rect middle{width_ / 2, height_ / 2, 1, 1};
    if (SDL_RenderReadPixels(renderer_, &middle, SDL_PIXELFORMAT_ARGB8888, &pixel, 4) != 0) return false;
    return pixel == 0xff020000u;
}

SDL_Texture* SdlBackend::FrameTexture() {
    if (!frame_) {
        frame_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width_, height_);
        if (!frame_) Log::Write("No frame texture: ", SDL_GetError());
    }
    return frame_;
}

SDL_FPoint SdlBackend::ToPixels(int x, int y) const {
    int windowWidth = 1, windowHeight = 1;
    SDL_GetWindowSize(window_, &windowWidth, &windowHeight);
    const float sx = static_cast<float>(width_) / static_cast<float>(std::max(1, windowWidth));
    const float sy = static_cast<float>(height_) / static_cast<float>(std::max(1, windowHeight));
    // Screen pixels count from the bottom.
    return {static_cast<float>(x) * sx, static_cast<float>(height_) - static_cast<float>(y) * sy};
}

bool SdlBackend::PollEvents() {
    InputState::BeginFrame();
    bool open = true;
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        switch (event.type) {
            case SDL_QUIT: open = false; break;
            case SDL_MOUSEMOTION: {
                const SDL_FPoint at = ToPixels(event.motion.x, event.motion.y);
                InputState::SetPointer({at.x, at.y});
                break;
            }
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP: {
                const SDL_FPoint at = ToPixels(event.button.x, event.button.y);
                InputState::SetPointer({at.x, at.y});
                const int button = ButtonIndex(event.button.button);
                if (event.type == SDL_MOUSEBUTTONDOWN)
                    InputState::PressButton(button);
                else
                    InputState::ReleaseButton(button);
                break;
            }
            case SDL_KEYDOWN:
                if (!event.key.repeat) InputState::PressKey(KeyCode(event.key.keysym.sym));
                break;
            case SDL_KEYUP: InputState::ReleaseKey(KeyCode(event.key.keysym.sym)); break;
            case SDL_WINDOWEVENT:
                if (event.window.event == SDL_WINDOWEVENT_CLOSE) {
                    open = false;
                } else if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                    UpdateSize();
                } else if (event.window.event == SDL_WINDOWEVENT_EXPOSED) {
                    exposed_ = true;
                } else if (event.window.event == SDL_WINDOWEVENT_MINIMIZED && !minimised_) {
                    minimised_ = true;
                    World::Current().BroadcastPause(true);
                } else if (event.window.event == SDL_WINDOWEVENT_RESTORED && minimised_) {
                    minimised_ = false;
                    World::Current().BroadcastPause(false);
                }
                break;
            default: break;
        }
    }
    return open;
}

float SdlBackend::FrameDelta() {
    const uint64_t now = SDL_GetPerformanceCounter();
    const float seconds = static_cast<float>(now - lastDelta_) / static_cast<float>(SDL_GetPerformanceFrequency());
    lastDelta_ = now;
    if (fixedStep_) return kFrameTime;
    return std::clamp(seconds, 0.001f, kLongestFrame);
}

void SdlBackend::Draw() {
    if (width_ < 1) return;
    const bool direct = backBufferKept_ && !drawer_->ReadsFrameBack();
    if (direct != drawsDirect_) frameKept_ = false;
    drawsDirect_ = direct;
    if (direct) {
        SDL_SetRenderTarget(renderer_, nullptr);
        if (drawer_->DrawFrame(width_, height_, frameKept_) || exposed_) shown_ = false;
        frameKept_ = drawn_ = true;
        exposed_ = false;
        return;
    }
    SDL_Texture* frame = FrameTexture();
    if (!frame) {
        SDL_SetRenderTarget(renderer_, nullptr);
        drawer_->DrawFrame(width_, height_, false);
        drawn_ = shown_ = false;
        return;
    }
    SDL_SetRenderTarget(renderer_, frame);
    const bool changed = drawer_->DrawFrame(width_, height_, frameKept_);
    frameKept_ = drawn_ = true;
    SDL_SetRenderTarget(renderer_, nullptr);
    // A frame like the last is not shown again, unless the window lost what it showed.
    if (changed || !shown_ || exposed_) {
        SDL_SetTextureBlendMode(frame, SDL_BLENDMODE_NONE);
        SDL_RenderCopy(renderer_, frame, nullptr, nullptr);
        shown_ = false;
        exposed_ = false;
    }
}

void SdlBackend::Present() {
    if (width_ < 1) return;
    if (!shown_) SDL_RenderPresent(renderer_);
    shown_ = frameKept_;
    if (frameTimes_) frameTimes_->EndFrame();
    // Vsync may run faster than 60 Hz, or not at all: wait out the rest of the frame, unless
    // nobody sees it.
    if (!seen_) return;
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    const double spent = static_cast<double>(SDL_GetPerformanceCounter() - lastPresent_) / frequency;
    const double frameTime = Application::targetFrameRate > 0 ? 1.0 / Application::targetFrameRate : kFrameTime;
    if (spent < frameTime) SDL_Delay(static_cast<Uint32>(std::floor((frameTime - spent) * 1000.0)));
    lastPresent_ = SDL_GetPerformanceCounter();
}

bool SdlBackend::SaveScreenshot(const std::string& path) {
    SDL_Texture* frame = drawn_ ? FrameTexture() : nullptr;
    if (!frame) {
        Log::Write("No frame drawn yet for the screenshot ", path);
        return false;
    }
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width_, height_, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) return false;
    // The world as it stands, drawn into the frame texture to be read. When the window's back
    // buffer is what is kept, it is drawn whole there next time.
    SDL_SetRenderTarget(renderer_, frame);
    if (drawer_->DrawFrame(width_, height_, frameKept_ && !drawsDirect_)) shown_ = false;
    if (drawsDirect_) frameKept_ = false;
    const bool read =
        SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, surface->pixels, surface->pitch) == 0;
    SDL_SetRenderTarget(renderer_, nullptr);
    const bool saved = read && IMG_SavePNG(surface, path.c_str()) == 0;
    if (!saved) Log::Write("Screenshot ", path, " not written: ", SDL_GetError());
    SDL_FreeSurface(surface);
    return saved;
}

}  // namespace engine
