#include "engine/sdl/GlyphAtlas.h"

#include <SDL_ttf.h>

#include <algorithm>

namespace engine {

namespace {

// The part of a surface the font library drew that is not wholly clear; empty when none is.
SDL_Rect InkOf(SDL_Surface* surface) {
    if (surface->format->format != SDL_PIXELFORMAT_ARGB8888) return {0, 0, surface->w, surface->h};
    int left = surface->w, right = -1, top = surface->h, bottom = -1;
    for (int y = 0; y < surface->h; ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface->pixels) +
                                                          static_cast<ptrdiff_t>(y) * surface->pitch);
        for (int x = 0; x < surface->w; ++x) {
            if (!(row[x] >> 24)) continue;
            left = std::min(left, x), right = std::max(right, x);
            top = std::min(top, y), bottom = std::max(bottom, y);
        }
    }
    if (right < 0) return {0, 0, 0, 0};
    return {left, top, right + 1 - left, bottom + 1 - top};
}

}  // namespace

GlyphAtlas::Glyph GlyphAtlas::Render(const TtfFonts::SizedFace* face, char32_t code) {
    Glyph glyph;
    glyph.atlasGeneration = atlas_.generation();
    TTF_Font* font = face->Use();
    if (!font) return glyph;
    const SDL_Color white{255, 255, 255, 255};
    SDL_Surface* drawn = TTF_RenderGlyph32_Blended(font, static_cast<Uint32>(code), white);
    if (!drawn) return glyph;
    // Only the ink is kept: the clear rest of the library's image adds nothing to the drawing.
    const SDL_Rect ink = InkOf(drawn);
    if (ink.w <= 0) {  // a space: nothing to draw
        SDL_FreeSurface(drawn);
        return glyph;
    }
    glyph.x = ink.x - kPadding;
    glyph.y = ink.y - kPadding;
    glyph.width = ink.w + 2 * kPadding;
    glyph.height = ink.h + 2 * kPadding;
    SDL_Surface* padded = SDL_CreateRGBSurfaceWithFormat(0, glyph.width, glyph.height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!padded) {
        SDL_FreeSurface(drawn);
        return glyph;
    }
    // Clear white, as the library leaves the pixels around a glyph, so that filtering keeps it white.
    SDL_FillRect(padded, nullptr, SDL_MapRGBA(padded->format, 255, 255, 255, 0));
    SDL_SetSurfaceBlendMode(drawn, SDL_BLENDMODE_NONE);
    SDL_Rect from = ink, where{kPadding, kPadding, ink.w, ink.h};
    SDL_BlitSurface(drawn, &from, padded, &where);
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

const GlyphAtlas::Glyph& GlyphAtlas::Get(const TtfFonts::SizedFace* face, char32_t code) {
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
