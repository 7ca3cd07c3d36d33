#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <tuple>

#include "engine/sdl/TtfFonts.h"

namespace engine {

// Drawn text lines laid out as glyphs, kept while they are in use: one not drawn for two seconds
// goes, so that changing texts (a clock, a score) do not pile up.
class TextLineCache {
public:
    explicit TextLineCache(TtfFonts& fonts) : fonts_(fonts) {}

    // The line's glyphs at that pixel size; no glyphs when nothing can be drawn.
    const TtfFonts::GlyphLine& Get(std::string_view font, int size, bool bold, bool italic, std::string_view text);
    // Drops lines not used for a while.
    void EndFrame();
    size_t size() const { return entries_.size(); }

private:
    struct Entry {
        TtfFonts::GlyphLine line;
        int64_t lastUsed = 0;
    };
    struct Key {
        std::string font;
        int size = 0;
        bool bold = false, italic = false;
        std::string text;
    };
    struct KeyView {
        std::string_view font;
        int size = 0;
        bool bold = false, italic = false;
        std::string_view text;
    };
    // Ordered by the same fields whether kept or looked up, so that a look-up copies no strings.
    struct KeyLess {
        using is_transparent = void;
        template <typename A, typename B>
        bool operator()(const A& a, const B& b) const {
            return Tie(a) < Tie(b);
        }
        template <typename K>
        static auto Tie(const K& k) {
            return std::tuple<std::string_view, int, bool, bool, std::string_view>(k.font, k.size, k.bold, k.italic,
                                                                                   k.text);
        }
    };

    static constexpr int64_t kUnusedFrames = 120;
    static constexpr int64_t kSweepEvery = 30;

    TtfFonts& fonts_;
    std::map<Key, Entry, KeyLess> entries_;
    int64_t frame_ = 0;
};

}  // namespace engine
