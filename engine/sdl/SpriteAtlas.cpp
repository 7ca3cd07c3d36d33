/*
 * Packs many small images into a few large square textures. Place and PlacePixels both ask Reserve
 * for room; it compares the lowest spot in each page, opens a new page when none has room, and
 * raises that page's skyline with Fill. The image is then copied in together with its frame, and
 * ImageAt describes the inner part without the frame. Space is given back only all at once, by
 * Clear.
 */
#include "engine/sdl/SpriteAtlas.h"

#include <algorithm>
#include <vector>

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
    // Texture memory starts out undefined, so the page is cleared to transparent. The target in
    // use before is put back, so that a new page does not redirect the caller's drawing.
    SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
    SDL_SetRenderTarget(renderer_, texture);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
    SDL_RenderClear(renderer_);
    SDL_SetRenderTarget(renderer_, previous);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    pages_.push_back({texture, {{0, 0, kPageSide}}});
    return true;
}

// Tries the box's left edge at the start of each span. Spans run left to right, so the loop can
// end at the first one where the box would stick out on the right. A later place needs a smaller y
// to win, which keeps the leftmost among equals.
bool SpriteAtlas::Lowest(const Page& page, int width, int height, int& x, int& y) {
    bool found = false;
    const std::vector<Span>& skyline = page.skyline;
    for (size_t first = 0; first < skyline.size() && skyline[first].x + width <= kPageSide; ++first) {
        // The box's top rests on the highest filling under its width.
        int top = 0;
        for (size_t i = first; i < skyline.size() && skyline[i].x < skyline[first].x + width; ++i)
            top = std::max(top, skyline[i].y);
        if (top + height > kPageSide || (found && top >= y)) continue;
        x = skyline[first].x;
        y = top;
        found = true;
    }
    return found;
}

// On an empty page a 34 x 34 box at 0 turns {0, 0, 1024} into {0, 34, 34} and {34, 0, 990}. Room
// left between the box and lower spans under it is not used again.
void SpriteAtlas::Fill(Page& page, int x, int width, int bottom) {
    std::vector<Span> filled;
    filled.reserve(page.skyline.size() + 2);
    // Drops empty parts and joins neighbours of equal height, which keeps the list short for
    // Lowest.
    const auto add = [&](Span span) {
        if (span.width <= 0) return;
        if (!filled.empty() && filled.back().y == span.y)
            filled.back().width += span.width;
        else
            filled.push_back(span);
    };
    const int right = x + width;
    for (const Span& span : page.skyline) {
        const int end = span.x + span.width;
        if (end <= x || span.x >= right) {
            add(span);
            continue;
        }
        add({span.x, span.y, x - span.x});  // the part left of the box
        // The box may replace several spans but goes in once, at the span that contains its left
        // edge.
        if (span.x <= x) add({x, bottom, width});
        add({right, span.y, end - right});  // the part right of it
    }
    page.skyline.swap(filled);
}

SpriteAtlas::Page* SpriteAtlas::Reserve(int width, int height, int& x, int& y) {
    // A side of at most 256 plus the frame fits any empty page, so the path through NewPage can
    // put the box at 0, 0 without searching.
    if (width > kLargestSide || height > kLargestSide || width < 1 || height < 1) return nullptr;
    const int w = width + 2 * kFrame, h = height + 2 * kFrame;
    Page* page = nullptr;
    int left = 0, top = 0;
    for (Page& candidate : pages_) {
        int candidateLeft = 0, candidateTop = 0;
        if (Lowest(candidate, w, h, candidateLeft, candidateTop) && (!page || candidateTop < top)) {
            page = &candidate;
            left = candidateLeft;
            top = candidateTop;
        }
    }
    if (!page) {
        if (!NewPage()) return nullptr;
        // Taken after NewPage, as adding to pages_ may move the pages. The returned pointer, too,
        // holds just until the next page is opened.
        page = &pages_.back();
        left = top = 0;
    }
    Fill(*page, left, w, top + h);
    x = left + kFrame;
    y = top + kFrame;
    return page;
}

SpriteImage SpriteAtlas::ImageAt(const Page& page, int x, int y, int width, int height) {
    constexpr auto side = static_cast<float>(kPageSide);
    return {page.texture,
            {x, y, width, height},
            static_cast<float>(x) / side,
            static_cast<float>(y) / side,
            static_cast<float>(x + width) / side,
            static_cast<float>(y + height) / side};
}

SpriteImage SpriteAtlas::Place(SDL_Texture* source, const SDL_Rect& from, int width, int height) {
    int x = 0, y = 0;
    Page* page = Reserve(width, height, x, y);
    if (!page) return {};
    SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
    SDL_SetRenderTarget(renderer_, page->texture);
    // Blending is off so that pixels and their alpha are copied as they are, not mixed with the
    // page.
    SDL_SetTextureBlendMode(source, SDL_BLENDMODE_NONE);
    SDL_SetTextureScaleMode(source, SDL_ScaleModeLinear);
    // Source pixels per image pixel: a frame pixel is drawn from as many edge rows or columns.
    const int sx = from.w / width, sy = from.h / height;
    // A 64 x 64 source at 0, 0 for a 32 x 32 image gives sx = 2 and right = 62: the last two
    // source columns make up the right frame column.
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
    return ImageAt(*page, x, y, width, height);
}

SpriteImage SpriteAtlas::PlacePixels(SDL_Surface* pixels) {
    if (!pixels || pixels->format->format != SDL_PIXELFORMAT_ARGB8888) return {};
    const int width = pixels->w, height = pixels->h;
    int x = 0, y = 0;
    Page* page = Reserve(width, height, x, y);
    if (!page) return {};
    // The image and its frame of edge pixels, made here and sent in one upload.
    const int w = width + 2 * kFrame, h = height + 2 * kFrame;
    std::vector<Uint32> framed(static_cast<size_t>(w) * static_cast<size_t>(h));
    for (int row = 0; row < h; ++row) {
        // The frame rows above and below repeat the nearest edge row; the clamp on columns does
        // the same at the sides.
        const int from = std::clamp(row - kFrame, 0, height - 1);
        const auto* source = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(pixels->pixels) +
                                                             static_cast<ptrdiff_t>(from) * pixels->pitch);
        Uint32* to = framed.data() + static_cast<ptrdiff_t>(row) * w;
        for (int column = 0; column < w; ++column) to[column] = source[std::clamp(column - kFrame, 0, width - 1)];
    }
    const SDL_Rect where{x - kFrame, y - kFrame, w, h};
    if (SDL_UpdateTexture(page->texture, &where, framed.data(), w * static_cast<int>(sizeof(Uint32))) != 0) return {};
    return ImageAt(*page, x, y, width, height);
}

// Every SpriteImage handed out before points at a destroyed texture after this; the raised count
// lets its holder notice.
void SpriteAtlas::Clear() {
    for (const Page& page : pages_) SDL_DestroyTexture(page.texture);
    pages_.clear();
    ++generation_;
}

}  // namespace engine
