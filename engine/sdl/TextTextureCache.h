#pragma once

#include <SDL.h>

#include <map>
#include <string>
#include <string_view>
#include <tuple>

namespace engine {

class TtfFonts;

// Textures of drawn text lines (white, tinted when drawn), kept while they are in use.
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
    // Drops textures not used for a while, once there are many.
    void EndFrame();
    void Clear();

private:
    using Key = std::tuple<std::string, int, bool, bool, std::string>;
    static constexpr size_t kKeep = 256;
    static constexpr int64_t kUnusedFrames = 120;

    SDL_Renderer* renderer_;
    TtfFonts& fonts_;
    std::map<Key, Entry> entries_;
    int64_t frame_ = 0;
};

}  // namespace engine
