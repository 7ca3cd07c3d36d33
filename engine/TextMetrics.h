#pragma once

#include <memory>
#include <string_view>

namespace engine {

// Pixel sizes of text in a font at a font size. The game measures every text through the current
// metrics, so that fitting a text headless gives what the window shows. The default is a crude
// fixed-width measure; the window's and the headless runner's set font-file metrics.
class TextMetrics {
public:
    struct LineSize {
        float width = 0;   // pixels
        float height = 0;  // pixels from one line to the next
    };

    virtual ~TextMetrics() = default;
    // One line of UTF-8 text (no line breaks) in the named font; bold when asked.
    virtual LineSize Measure(std::string_view font, int fontSize, bool bold, std::string_view line) = 0;

    // The metrics in use; null sets the default back.
    static void Set(std::shared_ptr<TextMetrics> metrics);
    static TextMetrics& Current();
    // The crude default: a fixed width per character (a whole em for wide ones).
    static TextMetrics& FixedWidth();
    // Changes each time Set is called, so that measured texts know to measure again.
    static unsigned generation();
};

}  // namespace engine
