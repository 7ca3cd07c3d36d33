/*
 * Gives drawing tests an SDL renderer whose output lands in a 64 by 64 surface in memory.
 */
#pragma once

#include <SDL.h>
#include <gtest/gtest.h>

#include <vector>

#include "tests/support/EngineFixture.h"

// A software renderer drawing into a small surface: drawing tests need no window.
class SoftwareRendererFixture : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        surface = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
        ASSERT_NE(surface, nullptr);
        renderer = SDL_CreateSoftwareRenderer(surface);
        ASSERT_NE(renderer, nullptr);
    }
    void TearDown() override {
        // The renderer goes first because it draws into the surface, which must outlive it.
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
        EngineFixture::TearDown();
    }
    // The texture's pixels in the rectangle, read back.
    std::vector<Uint32> Read(SDL_Texture* texture, const SDL_Rect& rect) {
        std::vector<Uint32> pixels(static_cast<size_t>(rect.w * rect.h));
        // Reading takes from the current target, so the texture must have been created as one;
        // null afterwards points drawing back at the surface.
        SDL_SetRenderTarget(renderer, texture);
        // Rows are packed at four bytes a pixel: an 8 by 4 rectangle gives 32 pixels in rows of 32
        // bytes.
        SDL_RenderReadPixels(renderer, &rect, SDL_PIXELFORMAT_ARGB8888, pixels.data(), rect.w * 4);
        SDL_SetRenderTarget(renderer, nullptr);
        return pixels;
    }
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
};
