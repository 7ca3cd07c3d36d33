#pragma once

#include <SDL_ttf.h>

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "engine/TextMetrics.h"

namespace engine {

struct FontFace;

// The game's fonts opened with SDL_ttf at the sizes asked for (no window needed). A font name of
// assets/fonts.xml may have several faces: each character goes to the first face that has it, and
// a later face is opened only when a character needs it.
class TtfFonts {
public:
    // A face of a font file at one pixel size. All sizes of one file, face index and style share
    // at most two fonts of the library, each set to a size in use as it draws or measures: a text
    // measured at one size and drawn at another does not set a font's size back and forth, which
    // empties the library's glyph caches. A large file's face (a CJK one's tables alone take
    // megabytes) has one font only.
    class SizedFace {
    public:
        struct GlyphMetrics {
            int minX = 0, maxX = 0, advance = 0;
        };
        // The library's font at this size; null when it cannot take the size.
        TTF_Font* Use() const;
        // The glyph's metrics at this size, kept from the first look-up on, so that laying out a
        // changed text does not set the font's size back and forth; null for one it cannot give.
        const GlyphMetrics* Metrics(char32_t code) const;
        // The height of its lines' images, kept likewise; 0 when it cannot take the size.
        int height() const;
        // Pixels from the top of a line's image to the baseline, kept likewise.
        int ascent() const;

    private:
        friend class TtfFonts;
        struct Opened {
            struct Copy {
                TTF_Font* font = nullptr;
                int size = 0;       // the one the font is set to
                uint64_t used = 0;  // when it was last used
            };
            std::string path;
            long index = 0;
            int style = 0;
            std::vector<Copy> copies;  // the first opened at once, a second on demand
            size_t mostCopies = 1;
            uint64_t uses = 0;
        };
        SizedFace(Opened& opened, int size) : opened_(&opened), size_(size) {}
        Opened* opened_;
        int size_;
        mutable std::unordered_map<char32_t, std::optional<GlyphMetrics>> metrics_;
        mutable std::optional<int> height_;
        mutable std::optional<int> ascent_;
    };
    struct Segment {
        const SizedFace* face = nullptr;
        std::string text;
    };
    // A character of a line and where the top left corner of its own image (as TTF_RenderGlyph32
    // makes it) goes in the line's image.
    struct PlacedGlyph {
        const SizedFace* face = nullptr;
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
    // Whether a face of the font (the default font's, when none of them opens) has the character.
    bool HasGlyph(std::string_view font, bool bold, char32_t code);
    // The line drawn white on a transparent surface, put into display order (right-to-left runs
    // reversed); null for an empty line or no usable font.
    SDL_Surface* Render(std::string_view font, int size, bool bold, bool italic, std::string_view line);
    // The line's glyphs placed as Render draws them; empty for an empty line or no usable font.
    GlyphLine Lay(std::string_view font, int size, bool bold, bool italic, std::string_view line);

private:
    // The faces of a font at one size and style, each opened when a character first needs it:
    // a later face only for a character the ones before it lack.
    struct FaceList {
        const std::vector<FontFace>* faces = nullptr;
        int size = 0, style = 0;
        std::vector<std::optional<const SizedFace*>> opened;  // by face, once tried; null when it failed
        const SizedFace* first = nullptr;                     // the first face that opens
    };
    static int Style(bool bold, bool italic);
    static bool Provides(const SizedFace& face, char32_t code);
    // The font's faces with the first that opens; the default font's when none of them does.
    FaceList Faces(std::string_view font, int size, int style);
    const SizedFace* Face(FaceList& list, size_t index);
    const SizedFace* Open(const FontFace& face, int size, int style);
    std::vector<Segment> Cut(FaceList& faces, std::string_view line);

    bool initialised_ = false;
    // By file, face index and style; null for a file that cannot be opened.
    std::map<std::tuple<std::string, long, int>, SizedFace::Opened> opened_;
    // By file, face index, style and size.
    std::map<std::tuple<std::string, long, int, int>, SizedFace> sized_;
    std::set<std::string> failedFiles_;
};

}  // namespace engine
