#pragma once

#include <SDL_ttf.h>

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "engine/TextMetrics.h"

namespace engine {

struct FontFace;

// The game's fonts opened with SDL_ttf at the sizes asked for (no window needed). A font name of
// assets/fonts.xml may have several faces: each character goes to the first face that has it.
class TtfFonts {
public:
    struct Segment {
        TTF_Font* font = nullptr;
        std::string text;
    };
    // A character of a line and where the top left corner of its own image (as TTF_RenderGlyph32
    // makes it) goes in the line's image.
    struct PlacedGlyph {
        TTF_Font* face = nullptr;
        char32_t code = 0;
        int x = 0, y = 0;
    };
    // A line as glyphs: laid out so that drawing each glyph's image at its place gives the image
    // Render makes of the whole line, `width` x `height` pixels.
    struct GlyphLine {
        std::vector<PlacedGlyph> glyphs;
        int width = 0, height = 0;
    };

    TtfFonts();
    ~TtfFonts();
    TtfFonts(const TtfFonts&) = delete;
    TtfFonts& operator=(const TtfFonts&) = delete;

    // Pixel width and line height of one line; a font that cannot be opened at all is measured
    // by the default metrics.
    TextMetrics::LineSize Measure(std::string_view font, int size, bool bold, std::string_view line);
    // The line drawn white on a transparent surface; null for an empty line or no usable font.
    SDL_Surface* Render(std::string_view font, int size, bool bold, bool italic, std::string_view line);
    // The line's glyphs placed as Render draws them; empty for an empty line or no usable font.
    GlyphLine Lay(std::string_view font, int size, bool bold, bool italic, std::string_view line);

private:
    static int Style(bool bold, bool italic);
    std::vector<TTF_Font*> Faces(std::string_view font, int size, int style);
    TTF_Font* Open(const FontFace& face, int size, int style);
    std::vector<Segment> Cut(const std::vector<TTF_Font*>& faces, std::string_view line) const;

    bool initialised_ = false;
    std::map<std::tuple<std::string, long, int, int>, TTF_Font*> open_;
    std::set<std::string> failedFiles_;
};

}  // namespace engine
