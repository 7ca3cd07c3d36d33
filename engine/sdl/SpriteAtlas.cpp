#include "engine/sdl/SpriteAtlas.h"

#include "engine/Log.h"

namespace engine {

namespace {
constexpr int kFrame = 1;  // pixels of copied edge round each image
}

bool SpriteAtlas::NewPage() {
    SDL_Texture* texture =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, kPageSide, kPageSide);
    if (!texture) {
        Log::Write("No sprite atlas page: ", SDL_GetError());
        return false;
    }
    SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
    SDL_SetRenderTarget(renderer_, texture);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
    SDL_RenderClear(renderer_);
    SDL_SetRenderTarget(renderer_, previous);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    pages_.push_back({texture, 0, 0, 0});
    return true;
}

SpriteImage SpriteAtlas::Place(SDL_Texture* source, int width, int height) {
    if (width > kLargestSide || height > kLargestSide) return {};
    const int w = width + 2 * kFrame, h = height + 2 * kFrame;
    if (pages_.empty() && !NewPage()) return {};
    Page* page = &pages_.back();
    if (page->x + w > kPageSide) {  // next shelf
        page->y += page->shelfHeight;
        page->x = 0;
        page->shelfHeight = 0;
    }
    if (page->y + h > kPageSide) {
        if (!NewPage()) return {};
        page = &pages_.back();
    }
    const int x = page->x + kFrame, y = page->y + kFrame;
    page->x += w;
    page->shelfHeight = std::max(page->shelfHeight, h);

    SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
    SDL_SetRenderTarget(renderer_, page->texture);
    SDL_SetTextureBlendMode(source, SDL_BLENDMODE_NONE);
    const auto copy = [&](int sx, int sy, int sw, int sh, int dx, int dy) {
        const SDL_Rect from{sx, sy, sw, sh}, to{dx, dy, sw, sh};
        SDL_RenderCopy(renderer_, source, &from, &to);
    };
    copy(0, 0, width, height, x, y);
    // The frame: edge rows and columns, then the corners.
    copy(0, 0, width, 1, x, y - 1);
    copy(0, height - 1, width, 1, x, y + height);
    copy(0, 0, 1, height, x - 1, y);
    copy(width - 1, 0, 1, height, x + width, y);
    copy(0, 0, 1, 1, x - 1, y - 1);
    copy(width - 1, 0, 1, 1, x + width, y - 1);
    copy(0, height - 1, 1, 1, x - 1, y + height);
    copy(width - 1, height - 1, 1, 1, x + width, y + height);
    SDL_SetRenderTarget(renderer_, previous);

    constexpr auto side = static_cast<float>(kPageSide);
    return {page->texture,
            {x, y, width, height},
            static_cast<float>(x) / side,
            static_cast<float>(y) / side,
            static_cast<float>(x + width) / side,
            static_cast<float>(y + height) / side};
}

void SpriteAtlas::Clear() {
    for (const Page& page : pages_) SDL_DestroyTexture(page.texture);
    pages_.clear();
}

}  // namespace engine
