#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

namespace engine {

// Where a drawn sprite is: a texture and the part of it, in pixels and in texture fractions.
struct SpriteImage {
    SDL_Texture* texture = nullptr;
    SDL_Rect rect{0, 0, 0, 0};
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;  // v from the top
    explicit operator bool() const { return texture != nullptr; }
};

// Pages of sprite and text images, so that those drawn one after another come from one texture
// and go to the renderer in one batch. Each image goes to the lowest place any page has for it
// along the page's skyline (the filled height across it), leftmost among equals: images of mixed
// heights fill a page far better than rows as tall as their tallest image. Each image is framed by a copy of its edge
// pixels, so that filtering at its border reads what it would read from a texture of its own.
class SpriteAtlas {
public:
    static constexpr int kPageSide = 1024;
    // Larger images keep a texture of their own.
    static constexpr int kLargestSide = 256;

    explicit SpriteAtlas(SDL_Renderer* renderer) : renderer_(renderer) {}
    ~SpriteAtlas() { Clear(); }
    SpriteAtlas(const SpriteAtlas&) = delete;
    SpriteAtlas& operator=(const SpriteAtlas&) = delete;

    // Copies the part `from` of the texture into a page, filtered down to width x height (`from` a
    // whole multiple of it); an empty image when it does not fit one.
    SpriteImage Place(SDL_Texture* source, const SDL_Rect& from, int width, int height);
    // Uploads an ARGB8888 surface into a page as it is, with no drawing through the renderer; an
    // empty image when it does not fit one.
    SpriteImage PlacePixels(SDL_Surface* pixels);
    size_t pageCount() const { return pages_.size(); }
    // Counts the clearings: an image placed under another count is gone.
    uint64_t generation() const { return generation_; }
    void Clear();

private:
    // A part of the skyline: from x, `width` pixels across, the page is filled down to y.
    struct Span {
        int x = 0, y = 0, width = 0;
    };
    struct Page {
        SDL_Texture* texture = nullptr;
        std::vector<Span> skyline;  // left to right across the whole page
    };
    bool NewPage();
    // The lowest place for a box of that size on the page, leftmost among equals; false when none.
    static bool Lowest(const Page& page, int width, int height, int& x, int& y);
    // Raises the skyline over the box's width to its bottom.
    static void Fill(Page& page, int x, int width, int bottom);
    // Room for an image of that size and its frame: the page and the image's top left corner.
    Page* Reserve(int width, int height, int& x, int& y);
    static SpriteImage ImageAt(const Page& page, int x, int y, int width, int height);

    SDL_Renderer* renderer_;
    std::vector<Page> pages_;
    uint64_t generation_ = 0;
};

}  // namespace engine
