#include "engine/sdl/TextTextureCache.h"

#include "engine/sdl/TtfFonts.h"

namespace engine {

const TextTextureCache::Entry& TextTextureCache::Get(std::string_view font, int size, bool bold, bool italic,
                                                     std::string_view text) {
    auto it = entries_.find(KeyView{font, size, bold, italic, text});
    if (it == entries_.end()) {
        Entry entry;
        if (SDL_Surface* surface = fonts_.Render(font, size, bold, italic, text)) {
            entry.texture = SDL_CreateTextureFromSurface(renderer_, surface);
            entry.width = surface->w;
            entry.height = surface->h;
            SDL_FreeSurface(surface);
            if (entry.texture) {
                SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_BLEND);
                SDL_SetTextureScaleMode(entry.texture, SDL_ScaleModeLinear);
            }
        }
        it = entries_.emplace(Key{std::string(font), size, bold, italic, std::string(text)}, entry).first;
    }
    it->second.lastUsed = frame_;
    return it->second;
}

void TextTextureCache::EndFrame() {
    if (++frame_ % kSweepEvery != 0) return;
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (frame_ - it->second.lastUsed > kUnusedFrames) {
            if (it->second.texture) SDL_DestroyTexture(it->second.texture);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

void TextTextureCache::Clear() {
    for (auto& entry : entries_)
        if (entry.second.texture) SDL_DestroyTexture(entry.second.texture);
    entries_.clear();
}

}  // namespace engine
