#include "engine/sdl/GlyphAtlas.h"

namespace engine {

namespace {

// Whether any pixel of a surface the font library drew is not wholly clear.
bool Inked(SDL_Surface* surface) {
    if (surface->format->format != SDL_PIXELFORMAT_ARGB8888) return true;
    for (int y = 0; y < surface->h; ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface->pixels) +
                                                          static_cast<ptrdiff_t>(y) * surface->pitch);
        for (int x = 0; x < surface->w; ++x)
            if (row[x] >> 24) return true;
    }
    return false;
}

}  // namespace

GlyphAtlas::Glyph GlyphAtlas::Render(TTF_Font* face, char32_t code) {
    Glyph glyph;
    glyph.atlasGeneration = atlas_.generation();
    const SDL_Color white{255, 255, 255, 255};
    SDL_Surface* drawn = TTF_RenderGlyph32_Blended(face, static_cast<Uint32>(code), white);
    if (!drawn) return glyph;
    if (!Inked(drawn)) {  // a space: nothing to draw
        SDL_FreeSurface(drawn);
        return glyph;
    }
    glyph.width = drawn->w + 2 * kPadding;
    glyph.height = drawn->h + 2 * kPadding;
    SDL_Surface* padded = SDL_CreateRGBSurfaceWithFormat(0, glyph.width, glyph.height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!padded) {
        SDL_FreeSurface(drawn);
        return glyph;
    }
    // Clear white, as the library leaves the pixels around a glyph, so that filtering keeps it white.
    SDL_FillRect(padded, nullptr, SDL_MapRGBA(padded->format, 255, 255, 255, 0));
    SDL_SetSurfaceBlendMode(drawn, SDL_BLENDMODE_NONE);
    SDL_Rect where{kPadding, kPadding, drawn->w, drawn->h};
    SDL_BlitSurface(drawn, nullptr, padded, &where);
    SDL_FreeSurface(drawn);
    glyph.image = atlas_.PlacePixels(padded);
    if (!glyph.image) {
        if (SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer_, padded)) {
            SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
            SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
            glyph.image = {texture, {0, 0, glyph.width, glyph.height}};
            glyph.ownTexture = true;
        }
    }
    SDL_FreeSurface(padded);
    return glyph;
}

void GlyphAtlas::Release(Glyph& glyph) {
    if (glyph.ownTexture) SDL_DestroyTexture(glyph.image.texture);
    glyph.image = {};
}

const GlyphAtlas::Glyph& GlyphAtlas::Get(TTF_Font* face, char32_t code) {
    auto [it, added] = glyphs_.try_emplace(Key{face, code});
    Glyph& glyph = it->second;
    // New, or its atlas page was cleared under it.
    if (added || (glyph.image && !glyph.ownTexture && glyph.atlasGeneration != atlas_.generation())) {
        Release(glyph);
        glyph = Render(face, code);
    }
    return glyph;
}

void GlyphAtlas::Clear() {
    for (auto& entry : glyphs_) Release(entry.second);
    glyphs_.clear();
}

}  // namespace engine
