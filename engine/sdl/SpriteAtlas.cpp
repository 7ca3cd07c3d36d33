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

SpriteImage SpriteAtlas::Place(SDL_Texture* source, const SDL_Rect& from, int width, int height) {
    if (width > kLargestSide || height > kLargestSide || width < 1 || height < 1) return {};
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
    SDL_SetTextureScaleMode(source, SDL_ScaleModeLinear);
    // Source pixels per image pixel: a frame pixel is drawn from as many edge rows or columns.
    const int sx = from.w / width, sy = from.h / height;
    const int right = from.x + from.w - sx, bottom = from.y + from.h - sy;
    const auto copy = [&](int fx, int fy, int fw, int fh, int dx, int dy, int dw, int dh) {
        const SDL_Rect part{fx, fy, fw, fh}, to{dx, dy, dw, dh};
        SDL_RenderCopy(renderer_, source, &part, &to);
    };
    copy(from.x, from.y, from.w, from.h, x, y, width, height);
    // The frame: edge rows and columns, then the corners.
    copy(from.x, from.y, from.w, sy, x, y - 1, width, 1);
    copy(from.x, bottom, from.w, sy, x, y + height, width, 1);
    copy(from.x, from.y, sx, from.h, x - 1, y, 1, height);
    copy(right, from.y, sx, from.h, x + width, y, 1, height);
    copy(from.x, from.y, sx, sy, x - 1, y - 1, 1, 1);
    copy(right, from.y, sx, sy, x + width, y - 1, 1, 1);
    copy(from.x, bottom, sx, sy, x - 1, y + height, 1, 1);
    copy(right, bottom, sx, sy, x + width, y + height, 1, 1);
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
    ++generation_;
}

}  // namespace engine
