#pragma once

#include <SDL.h>

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <tuple>

#include "engine/sdl/SpriteAtlas.h"

namespace engine {

class TtfFonts;

// Images of drawn text lines (white, tinted when drawn), kept while they are in use: one not
// drawn for two seconds goes, so that changing texts (a clock, a score) do not pile up. A line
// small enough goes into the sprites' atlas, to be drawn in their batches; a larger one keeps a
// texture of its own.
class TextTextureCache {
public:
    struct Entry {
        SpriteImage image;
        int width = 0, height = 0;
        int64_t lastUsed = 0;
        bool ownTexture = false;
        uint64_t atlasGeneration = 0;
    };

    TextTextureCache(SDL_Renderer* renderer, TtfFonts& fonts, SpriteAtlas& atlas)
        : renderer_(renderer), fonts_(fonts), atlas_(atlas) {}
    ~TextTextureCache() { Clear(); }
    TextTextureCache(const TextTextureCache&) = delete;
    TextTextureCache& operator=(const TextTextureCache&) = delete;

    // The line's image at that pixel size; an entry without an image when nothing can be drawn.
    const Entry& Get(std::string_view font, int size, bool bold, bool italic, std::string_view text);
    // Drops textures not used for a while.
    void EndFrame();
    size_t size() const { return entries_.size(); }
    void Clear();

private:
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
    Entry Render(std::string_view font, int size, bool bold, bool italic, std::string_view text);
    static void Release(Entry& entry);

    static constexpr int64_t kUnusedFrames = 120;
    static constexpr int64_t kSweepEvery = 30;

    SDL_Renderer* renderer_;
    TtfFonts& fonts_;
    SpriteAtlas& atlas_;
    std::map<Key, Entry, KeyLess> entries_;
    int64_t frame_ = 0;
};

}  // namespace engine
