#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Math.h"

namespace engine {

class TextMetrics;

// A text cut into lines of runs and measured in pixels. With rich text on, the tags <color=#rrggbb[aa]>
// (or a colour name), <size=N>, <b>, <i> and their closings style the runs, and
// <quad material=M size=S x=X y=Y width=W height=H/> puts in an icon: the rectangle (x, y, w, h) of the
// texture of the renderer's material M, in fractions from the texture's lower left corner, S pixels high.
// A tag that does not parse, or a closing that closes nothing, stays in the text as it is written.
class TextLayout {
public:
    struct Quad {
        int material = 0;
        float size = 0;
        float x = 0, y = 0, width = 0, height = 0;
    };
    struct Run {
        std::string text;  // empty for a quad
        std::optional<Quad> quad;
        std::optional<Color> color;  // none: the text's own colour
        int fontSize = 0;
        bool bold = false;
        bool italic = false;
        float x = 0;                  // pixels from the line's start
        float width = 0, height = 0;  // pixels
    };
    struct Line {
        std::vector<Run> runs;
        float width = 0, height = 0;  // pixels
        float top = 0;                // pixels down from the text's top
    };

    struct Style {
        std::string font;
        int fontSize = 16;
        bool bold = false;
        bool italic = false;
        bool richText = true;
        float lineSpacing = 1;
    };

    static TextLayout Build(std::string_view text, const Style& style, TextMetrics& metrics);

    std::vector<Line> lines;
    float width = 0, height = 0;  // pixels; both 0 for an empty text
};

}  // namespace engine
