/*
 * Turns text lines into textures on first request and keeps them by font, size, style and text.
 * Render tries to place the picture in the shared atlas and otherwise keeps a separate texture,
 * which Release must destroy. Get redraws an atlas line once the atlas generation has moved on,
 * and EndFrame sweeps out idle lines.
 */
#include "engine/sdl/TextTextureCache.h"

#include "engine/sdl/TtfFonts.h"

namespace engine {

TextTextureCache::Entry TextTextureCache::Render(std::string_view font, int size, bool bold, bool italic,
                                                 std::string_view text) {
    Entry entry;
    entry.atlasGeneration = atlas_.generation();
    SDL_Surface* surface = fonts_.Render(font, size, bold, italic, text);
    // A line that cannot be drawn is kept without an image, and Get does not try it again until a
    // sweep or Clear drops it.
    if (!surface) return entry;
    entry.width = surface->w;
    entry.height = surface->h;
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer_, surface);
    SDL_FreeSurface(surface);
    if (!texture) return entry;
    entry.image = atlas_.Place(texture, {0, 0, entry.width, entry.height}, entry.width, entry.height);
    if (entry.image) {
        SDL_DestroyTexture(texture);
        return entry;
    }
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    entry.image = {texture, {0, 0, entry.width, entry.height}};
    entry.ownTexture = true;
    return entry;
}

void TextTextureCache::Release(Entry& entry) {
    // An image in the atlas shares its texture with others, so only the entry's own texture is
    // destroyed.
    if (entry.ownTexture) SDL_DestroyTexture(entry.image.texture);
    entry.image = {};
}

const TextTextureCache::Entry& TextTextureCache::Get(std::string_view font, int size, bool bold, bool italic,
                                                     std::string_view text) {
    auto it = entries_.find(KeyView{font, size, bold, italic, text});
    if (it == entries_.end()) {
        it = entries_
                 .emplace(Key{std::string(font), size, bold, italic, std::string(text)},
                          Render(font, size, bold, italic, text))
                 .first;
    } else if (it->second.image && !it->second.ownTexture && it->second.atlasGeneration != atlas_.generation()) {
        // The atlas was cleared under it: drawn again.
        it->second = Render(font, size, bold, italic, text);
    }
    // Set after both paths above, since Render returns an entry with lastUsed 0, which a sweep
    // could take for long idle.
    it->second.lastUsed = frame_;
    return it->second;
}

void TextTextureCache::EndFrame() {
    if (++frame_ % kSweepEvery != 0) return;
    // A line in the atlas leaves its space there until the atlas is cleared.
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (frame_ - it->second.lastUsed > kUnusedFrames) {
            Release(it->second);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

void TextTextureCache::Clear() {
    for (auto& entry : entries_) Release(entry.second);
    entries_.clear();
}

}  // namespace engine
