#pragma once

namespace engine {

// The size of the screen (or window) in pixels and its density; headless it is a portrait phone.
struct Screen {
    static constexpr int kDefaultWidth = 720;
    static constexpr int kDefaultHeight = 1280;
    static constexpr float kDefaultDpi = 320;

    static inline int width = kDefaultWidth;
    static inline int height = kDefaultHeight;
    static inline float dpi = kDefaultDpi;

    // Set by the window backend when the window opens or changes size; sizes below 1 are ignored.
    static void SetSize(int newWidth, int newHeight);
    static void Reset();
};

}  // namespace engine
