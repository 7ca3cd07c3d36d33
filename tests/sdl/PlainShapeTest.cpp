#include "engine/sdl/PlainShape.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/SpriteCatalog.h"

using namespace engine;

namespace {

SpriteDef Sprite(SpriteShape shape, SpriteGradient gradient = SpriteGradient::None) {
    SpriteDef sprite;
    sprite.name = "panel";
    sprite.shape = shape;
    sprite.gradient = gradient;
    sprite.fill = {1, 0, 0, 1};
    sprite.fill2 = {0, 0, 1, 1};
    return sprite;
}

struct Drawn {
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
};

Drawn Draw(const SpriteDef& sprite, const PlainShape::Placement& at) {
    Drawn drawn;
    PlainShape::Append(sprite, at, drawn.vertices, drawn.indices);
    return drawn;
}

TEST(PlainShapeTest, OnlyShapesWithoutMarksLabelsLayersOrRadialFillsAreDrawnAsTriangles) {
    EXPECT_TRUE(PlainShape::Fits(Sprite(SpriteShape::Rect, SpriteGradient::Vertical)));
    EXPECT_TRUE(PlainShape::Fits(Sprite(SpriteShape::Rounded, SpriteGradient::Horizontal)));
    EXPECT_FALSE(PlainShape::Fits(Sprite(SpriteShape::Circle)));
    EXPECT_FALSE(PlainShape::Fits(Sprite(SpriteShape::Rect, SpriteGradient::Radial)));
    SpriteDef marked = Sprite(SpriteShape::Rect);
    marked.marks.push_back({});
    EXPECT_FALSE(PlainShape::Fits(marked));
    SpriteDef labelled = Sprite(SpriteShape::Rect);
    labelled.labels.push_back({});
    EXPECT_FALSE(PlainShape::Fits(labelled));

    EXPECT_TRUE(PlainShape::Opaque(Sprite(SpriteShape::Rect), Color::white()));
    EXPECT_FALSE(PlainShape::Opaque(Sprite(SpriteShape::Rect), {1, 1, 1, 0.5f}));
    EXPECT_FALSE(PlainShape::Opaque(Sprite(SpriteShape::Rounded), Color::white()));  // its fringe blends
}

// The gradient runs along the sprite's own axes: bottom to top, or the other way when mirrored.
TEST(PlainShapeTest, GradientFollowsTheSpritesAxesAndTheTint) {
    PlainShape::Placement at;
    at.box = {10, 20, 100, 50};
    at.tint = {1, 1, 1, 0.5f};
    for (const bool mirrored : {false, true}) {
        at.mirrorY = mirrored;
        const Drawn drawn = Draw(Sprite(SpriteShape::Rect, SpriteGradient::Vertical), at);
        ASSERT_FALSE(drawn.vertices.empty());
        for (const SDL_Vertex& v : drawn.vertices) {
            EXPECT_EQ(v.color.a, 128);
            const bool top = v.position.y<21, bottom = v.position.y> 69;
            if (top != bottom) {
                const bool red = top != mirrored;  // the fill at the top, fill2 at the bottom
                EXPECT_EQ(v.color.r, red ? 255 : 0) << v.position.y;
                EXPECT_EQ(v.color.b, red ? 0 : 255) << v.position.y;
            }
        }
    }
}

// A rounded panel keeps to its box but for half a pixel of fringe, which fades to nothing, and its
// outline colours the rim; an empty box draws nothing, not a dot.
TEST(PlainShapeTest, RoundedPanelStaysInItsBoxWithAFadingFringeAndItsOutline) {
    SpriteDef sprite = Sprite(SpriteShape::Rounded);
    sprite.corner = 0.25f;
    sprite.outline = Color{0, 1, 0, 1};
    PlainShape::Placement at;
    at.box = {0, 0, 200, 80};
    at.outlinePixels = 3;
    const Drawn drawn = Draw(sprite, at);
    ASSERT_EQ(drawn.indices.size() % 3, 0u);
    bool green = false, faded = false;
    for (const SDL_Vertex& v : drawn.vertices) {
        EXPECT_GE(v.position.x, -0.51f);
        EXPECT_LE(v.position.x, 200.51f);
        EXPECT_GE(v.position.y, -0.51f);
        EXPECT_LE(v.position.y, 80.51f);
        // The corners are cut: nothing near the box's own corner.
        EXPECT_GT(v.position.x + v.position.y, 3.0f);
        green = green || (v.color.g == 255 && v.color.a == 255);
        faded = faded || v.color.a == 0;
    }
    EXPECT_TRUE(green);
    EXPECT_TRUE(faded);
    for (int index : drawn.indices) EXPECT_LT(index, static_cast<int>(drawn.vertices.size()));

    at.box = {50, 50, 0, 0};
    EXPECT_TRUE(Draw(sprite, at).vertices.empty());
}

}  // namespace
