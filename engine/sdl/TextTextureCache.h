#pragma once

#include <SDL.h>

#include <map>
#include <string>
#include <string_view>
#include <tuple>

namespace engine {

class TtfFonts;

// Textures of drawn text lines (white, tinted when drawn), kept while they are in use: one not
// drawn for two seconds goes, so that changing texts (a clock, a score) do not pile up.
class TextTextureCache {
public:
    struct Entry {
        SDL_Texture* texture = nullptr;
        int width = 0, height = 0;
        int64_t lastUsed = 0;
    };

    TextTextureCache(SDL_Renderer* renderer, TtfFonts& fonts) : renderer_(renderer), fonts_(fonts) {}
    ~TextTextureCache() { Clear(); }
    TextTextureCache(const TextTextureCache&) = delete;
    TextTextureCache& operator=(const TextTextureCache&) = delete;

    // The line's texture at that pixel size; an entry without a texture when nothing can be drawn.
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
    static constexpr int64_t kUnusedFrames = 120;
    static constexpr int64_t kSweepEvery = 30;

    SDL_Renderer* renderer_;
    TtfFonts& fonts_;
    std::map<Key, Entry, KeyLess> entries_;
    int64_t frame_ = 0;
};

}  // namespace engine
