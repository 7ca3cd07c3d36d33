/*
 * Drives the SDL backend with real frames and pushed events, and checks the pixels, input state,
 * environment and frame times that come out. The picture tests build a scene in the current world,
 * run a frame through the fixture, save it as a PNG and look at single pixels or count shades. A
 * frame has to be drawn before a screenshot is taken, because saving fails until then. The
 * fixed-step test opens a backend of its own, without the fixture.
 */
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <utility>

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/InputState.h"
#include "engine/ParticleSystem.h"
#include "engine/Screen.h"
#include "engine/SpriteRenderer.h"
#include "engine/TextMesh.h"
#include "engine/sdl/SdlBackend.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

// A hidden window on SDL's dummy video driver, drawn by the software renderer.
class SdlBackendTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // SDL reads this hint when its video part starts, so it has to be set before the backend
        // opens.
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
        backend = SdlBackend::Open(HiddenWindow());
        // A fatal failure here makes GoogleTest skip the test body, so the tests can use the
        // backend without checking it. TearDown still runs, and resetting an empty pointer does
        // nothing.
        ASSERT_NE(backend, nullptr);
    }
    static SdlBackend::Options HiddenWindow() {
        SdlBackend::Options options;
        options.width = 180;
        options.height = 320;
        options.software = true;
        options.hidden = true;
        options.vsync = false;
        return options;
    }
    void TearDown() override {
        // Undone in the reverse order of SetUp: the backend goes while the engine fixture still
        // stands.
        backend.reset();
        EngineFixture::TearDown();
    }
    void Frame() {
        // Polling and drawing are handed to the world as callbacks, so it decides when in the
        // frame they happen; presenting waits until the whole frame has run.
        World::Current().RunFrame(backend->FrameDelta(),
                                  {[this] { backend->PollEvents(); }, [this] { backend->Draw(); }});
        backend->Present();
    }
    // The frame saved as a PNG and read back, as 0xAARRGGBB pixels; null when either step fails.
    std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)> Screenshot(const std::string& name) {
        std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)> pixels(nullptr, SDL_FreeSurface);
        const std::filesystem::path path = std::filesystem::temp_directory_path() / name;
        if (!backend->SaveScreenshot(path.string())) return pixels;
        if (SDL_Surface* image = IMG_Load(path.string().c_str())) {
            // One fixed pixel layout lets callers pick out channels by shifts, whatever layout the
            // PNG was loaded in. The conversion makes a second surface, so the loaded one is freed
            // separately.
            pixels.reset(SDL_ConvertSurfaceFormat(image, SDL_PIXELFORMAT_ARGB8888, 0));
            SDL_FreeSurface(image);
        }
        std::filesystem::remove(path);
        return pixels;
    }
    std::unique_ptr<SdlBackend> backend;
};

TEST_F(SdlBackendTest, ScreenshotIsAPngOfTheDrawnFrame) {
    EXPECT_FALSE(backend->SaveScreenshot("/tmp/never.png"));  // nothing drawn yet
    auto* camera = GameObject::Create("Main Camera")->AddComponent<Camera>();
    camera->backgroundColor = {0, 0, 0.5f, 1};
    GameObject* gem = GameObject::Create("gem");
    gem->AddComponent<SpriteRenderer>()->sprite = "gem_red";
    gem->transform().localScale = {3, 3, 1};
    auto* text = GameObject::Create("label")->AddComponent<TextMesh>();
    text->text = "<color=#ffff00>Score</color> 40";
    text->anchor = TextAnchor::MiddleCenter;
    text->characterSize = 0.08f;
    text->fontSize = 40;
    text->transform().localPosition = {0, -3, -1};
    auto* sparks = GameObject::Create("sparks")->AddComponent<ParticleSystem>();
    sparks->startSize = 0.4f;
    sparks->Emit(5);
    Frame();
    const auto shot = Screenshot("gemfall_render_shot.png");
    ASSERT_NE(shot, nullptr);
    const SDL_Surface* pixels = shot.get();
    EXPECT_EQ(pixels->w, Screen::width);
    EXPECT_EQ(pixels->h, Screen::height);
    // The pitch counts bytes, and a row may be padded beyond its width, so pitch / 4 and not w
    // gives the step from row to row. The mask drops alpha.
    const auto at = [&](int x, int y) {
        return static_cast<const Uint32*>(pixels->pixels)[y * pixels->pitch / 4 + x] & 0xFFFFFF;
    };
    std::set<Uint32> colours;
    for (int y = 0; y < pixels->h; y += 2)
        for (int x = 0; x < pixels->w; x += 2) colours.insert(at(x, y));
    // An empty frame would hold the background colour alone; this many shades need the gem, the
    // text and the sparks to have been drawn with their soft edges and shading.
    EXPECT_GT(colours.size(), 20u);
    // Half of 255 is 127.5, which comes out as 128, or 0x80, in the blue channel.
    EXPECT_EQ(at(1, 1), 0x000080u);  // the camera's background
    const Uint32 middle = at(pixels->w / 2, pixels->h / 2);
    EXPECT_GT((middle >> 16) & 0xFF, 0x80u) << std::hex << middle;  // the red gem
}

// A text in the ground's own colour reads only by its rim: with one, dark pixels ring the letters.
TEST_F(SdlBackendTest, ATextsOutlineRingsItsLettersInItsColour) {
    auto* camera = GameObject::Create("Main Camera")->AddComponent<Camera>();
    camera->backgroundColor = {0.2f, 0.4f, 0.9f, 1};
    auto* text = GameObject::Create("points")->AddComponent<TextMesh>();
    text->text = "120";
    text->anchor = TextAnchor::MiddleCenter;
    text->characterSize = 0.15f;
    text->fontSize = 40;
    text->color = {0.2f, 0.4f, 0.9f, 1};
    text->transform().localPosition = {0, 0, -1};
    // Each call runs a new frame, so it sees what was changed on the text since the last one. A
    // missing screenshot gives -1, which fails the checks for 0 as well as the one for more than
    // 50.
    const auto darkPixels = [&] {
        Frame();
        const auto shot = Screenshot("gemfall_outline_shot.png");
        int dark = 0;
        if (!shot) return -1;
        for (int y = 0; y < shot->h; ++y)
            for (int x = 0; x < shot->w; ++x) {
                const Uint32 pixel = static_cast<const Uint32*>(shot->pixels)[y * shot->pitch / 4 + x];
                // The ground's blue is 0.9 of 255, about 230, and a black rim's is 0. A blended
                // edge pixel drops below 0x40, or 64, once the rim covers roughly three quarters
                // of it.
                if ((pixel & 0xFF) < 0x40) ++dark;  // little blue: the rim, not the ground
            }
        return dark;
    };
    // Without an outline the letters match the ground, so any dark pixel would come from something
    // other than the rim.
    EXPECT_EQ(darkPixels(), 0);
    text->outline = {0, 0, 0, 1};
    EXPECT_GT(darkPixels(), 50);
    text->color.a = 0;
    EXPECT_EQ(darkPixels(), 0) << "a faded text takes its rim with it";
}

// Particles of systems with the same sorting order and depth are drawn in the order the systems
// were made: the later one's over the earlier one's.
TEST_F(SdlBackendTest, ParticlesOfEqualOrderAreDrawnInTheOrderTheirSystemsWereMade) {
    auto* camera = GameObject::Create("Main Camera")->AddComponent<Camera>();
    camera->backgroundColor = {0, 0, 0, 1};
    // Two large particles, one for each system, stand still on the same spot, so the middle pixel
    // shows only which was drawn last: red if the first system's, green if the second's.
    for (const Color colour : {Color{1, 0, 0, 1}, Color{0, 1, 0, 1}}) {
        auto* system = GameObject::Create("sparks")->AddComponent<ParticleSystem>();
        system->startColor = colour;
        system->startSize = 3;
        system->startSpeed = 0;
        system->spreadAngle = 0;
        system->fadeOut = false;
        system->sprite = "white";
        system->Emit(1);
    }
    Frame();
    const auto shot = Screenshot("gemfall_particles_shot.png");
    ASSERT_NE(shot, nullptr);
    // Worked from left to right: half the rows, rounded down, times the bytes in a row, then
    // divided by 4 to give pixels.
    const Uint32 middle =
        static_cast<const Uint32*>(shot->pixels)[shot->h / 2 * shot->pitch / 4 + shot->w / 2] & 0xFFFFFF;
    EXPECT_EQ(middle, 0x00FF00u) << std::hex << middle;
}

// The first camera blurs by being drawn small and stretched: a sharp edge under it comes out soft,
// while the camera over it stays sharp.
TEST_F(SdlBackendTest, ABlurringFirstCameraIsDrawnSoftUnderTheNext) {
    auto* below = GameObject::Create("below")->AddComponent<Camera>();
    below->backgroundColor = {0, 0, 0, 1};
    below->depth = -1;
    below->blur = true;
    // Each camera sees one layer: bit 8 here matches the object on layer 8, bit 9 below the one on
    // layer 9. Sharing a layer would put both edges under both cameras and spoil the comparison.
    below->cullingMask = 1 << 8;
    auto* above = GameObject::Create("above")->AddComponent<Camera>();
    above->cullingMask = 1 << 9;
    for (const auto& [layer, y] : {std::pair{8, 2.0f}, std::pair{9, -2.0f}}) {
        GameObject* half = GameObject::Create("half");
        half->layer = layer;
        auto* sprite = half->AddComponent<SpriteRenderer>();
        sprite->sprite = "white";
        sprite->color = {1, 0, 0, 1};
        // Ten units wide and centred on -5, it reaches from -10 to 0. At three units high, the
        // bars span 0.5 to 3.5 and -3.5 to -0.5, so they never share a row.
        half->transform().localPosition = {-5, y, 0};  // its right edge on the middle line
        half->transform().localScale = {10, 3, 1};
    }
    Frame();
    const auto shot = Screenshot("gemfall_blur_shot.png");
    ASSERT_NE(shot, nullptr);
    const SDL_Surface* pixels = shot.get();
    const auto redAt = [&](int x, int y) {
        return (static_cast<const Uint32*>(pixels->pixels)[y * pixels->pitch / 4 + x] >> 16) & 0xFF;
    };
    // Shades between red and black across the middle line: a row of each camera.
    const auto shadesAcross = [&](int y) {
        std::set<Uint32> shades;
        for (int x = pixels->w / 2 - 6; x < pixels->w / 2 + 6; ++x)
            if (redAt(x, y) > 0x10 && redAt(x, y) < 0xF0) shades.insert(redAt(x, y));
        return shades.size();
    };
    // The orthographic size is half the visible height in units. With a size of 5 and a picture
    // 320 pixels high, a unit would be 32 pixels and the rows below would lie 64 pixels from the
    // middle.
    const float pixelsPerUnit = static_cast<float>(pixels->h) / (2 * below->orthographicSize);
    // World y points up and picture rows count down, so the bar at y = 2 is found by subtracting.
    const int blurredRow = pixels->h / 2 - static_cast<int>(2 * pixelsPerUnit);
    const int sharpRow = pixels->h / 2 + static_cast<int>(2 * pixelsPerUnit);
    EXPECT_GE(shadesAcross(blurredRow), 3u);
    // One shade is allowed, for a column the sharp edge covers only in part.
    EXPECT_LE(shadesAcross(sharpRow), 1u);
    // Far from the edge both rows must be almost full red. Without this, a bar that was not drawn
    // at all would pass the sharp check with no shades.
    EXPECT_GT(redAt(2, blurredRow), 0xE0u);
    EXPECT_GT(redAt(2, sharpRow), 0xE0u);
}

TEST_F(SdlBackendTest, MouseIsTheTouchAndEscapeAndBackspaceAreTheBackKey) {
    SDL_Event event{};
    event.type = SDL_MOUSEBUTTONDOWN;
    event.button.button = SDL_BUTTON_LEFT;
    event.button.x = 10;
    event.button.y = 20;
    // SDL copies the event into its queue, so the local one can be changed and pushed again, as
    // the key loop does.
    SDL_PushEvent(&event);
    ASSERT_TRUE(backend->PollEvents());
    EXPECT_TRUE(InputState::GetMouseButtonDown(0));
    EXPECT_EQ(InputState::touchCount(), 1);
    // The event is in window coordinates, 320 high as the fixture asks, while input is in screen
    // pixels. If the screen were 640 high, the scale would be 2 and y = 20 would become 640 - 40 =
    // 600.
    const float scale = static_cast<float>(Screen::height) / 320.0f;
    EXPECT_NEAR(InputState::mousePosition().x, 10 * scale, 1e-3);
    EXPECT_NEAR(InputState::mousePosition().y, static_cast<float>(Screen::height) - 20 * scale, 1e-3);  // y up

    for (SDL_Keycode key : {SDLK_ESCAPE, SDLK_BACKSPACE}) {
        SDL_Event press{};
        press.type = SDL_KEYDOWN;
        press.key.keysym.sym = key;
        SDL_PushEvent(&press);
        ASSERT_TRUE(backend->PollEvents());
        EXPECT_TRUE(InputState::GetKeyDown(InputState::kBackKey)) << key;
        // Both keys stand for the same back key, so the first has to be let go before the second
        // can count as a new press.
        press.type = SDL_KEYUP;
        SDL_PushEvent(&press);
        backend->PollEvents();
        EXPECT_TRUE(InputState::GetKeyUp(InputState::kBackKey)) << key;
    }

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    EXPECT_FALSE(backend->PollEvents());
}

// The window starts without the locale's compose table, and what the game runs later (a browser
// for a link) gets the environment as it was: no table named, or the player's own.
TEST_F(SdlBackendTest, OpeningLeavesTheComposeTableSettingAsItWas) {
    const char* atStart = std::getenv("XCOMPOSEFILE");
    // Copied at once, because a later setenv or unsetenv may invalidate the pointer getenv gave.
    const std::string before = atStart ? atStart : "";
    for (const char* playersTable : {static_cast<const char*>(nullptr), "/home/player/.XCompose"}) {
        SCOPED_TRACE(playersTable ? playersTable : "none");
        if (playersTable)
            setenv("XCOMPOSEFILE", playersTable, 1);
        else
            unsetenv("XCOMPOSEFILE");
        // The fixture's backend opened before the variable was changed, so a second one is needed
        // to meet the value set in this round.
        std::unique_ptr<SdlBackend> another = SdlBackend::Open(HiddenWindow());
        ASSERT_NE(another, nullptr);
        const char* after = std::getenv("XCOMPOSEFILE");
        EXPECT_EQ(after ? std::string(after) : "none", playersTable ? playersTable : "none");
    }
    if (before.empty())
        unsetenv("XCOMPOSEFILE");
    else
        setenv("XCOMPOSEFILE", before.c_str(), 1);
}

TEST_F(SdlBackendTest, FrameDeltaIsMeasuredAndClamped) {
    // Starts the measurement; its own result depends on how long the setup took and is dropped.
    backend->FrameDelta();
    SDL_Delay(5);
    const float delta = backend->FrameDelta();
    // The bound lies a millisecond under the 5 waited, to leave room for the clock's rounding.
    EXPECT_GE(delta, 0.004f);
    EXPECT_LE(delta, SdlBackend::kLongestFrame);
    // Long enough to pass the limit, so the result is the limit itself and not the time waited.
    SDL_Delay(150);
    EXPECT_FLOAT_EQ(backend->FrameDelta(), SdlBackend::kLongestFrame);
}

TEST(SdlBackendFixedStep, EveryFrameStandsForTheFixedTimeHoweverLongItTook) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    SdlBackend::Options options;
    options.software = options.hidden = options.fixedStep = true;
    options.vsync = false;
    const std::unique_ptr<SdlBackend> backend = SdlBackend::Open(options);
    ASSERT_NE(backend, nullptr);
    // No wait, a short one and a long one must all give the same step, where a measured delta
    // would follow the delay.
    for (const Uint32 took : {0u, 5u, 40u}) {
        SDL_Delay(took);
        EXPECT_FLOAT_EQ(backend->FrameDelta(), SdlBackend::kFrameTime) << took << " ms";
    }
}

}  // namespace
