#include "engine/sdl/PlainShape.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/SpriteCatalog.h"
#include "engine/sdl/ColorByte.h"

namespace engine {

namespace {

constexpr float kFringe = 0.5f;      // pixels each side of a rounded edge over which it fades
constexpr float kArcStepPixels = 3;  // length of a corner arc's segments
constexpr int kMostArcSteps = 12;

// The shape's edge moved `inset` pixels inwards (outwards when negative), as points in order.
class Outline {
public:
    Outline(const SpriteDef& sprite, const SDL_FRect& box, float deepestInset) : box_(box) {
        if (sprite.shape != SpriteShape::Rounded) return;
        const float radius = std::min(sprite.corner * std::min(box.w, box.h), 0.5f * std::min(box.w, box.h));
        // Arcs round fixed centres: every inset up to the deepest keeps a radius of its own.
        arc_ = std::max(radius, deepestInset);
        steps_ = std::clamp(static_cast<int>(std::lround(0.5f * std::numbers::pi_v<float> * radius / kArcStepPixels)),
                            2, kMostArcSteps);
    }

    std::vector<SDL_FPoint> At(float inset) const {
        const float left = box_.x, top = box_.y, right = box_.x + box_.w, bottom = box_.y + box_.h;
        if (steps_ == 0)
            return {{left + inset, bottom - inset},
                    {right - inset, bottom - inset},
                    {right - inset, top + inset},
                    {left + inset, top + inset}};
        // Lower right, lower left, upper left, upper right; y runs down.
        const SDL_FPoint centres[4] = {{right - arc_, bottom - arc_},
                                       {left + arc_, bottom - arc_},
                                       {left + arc_, top + arc_},
                                       {right - arc_, top + arc_}};
        std::vector<SDL_FPoint> points;
        points.reserve(4 * (static_cast<size_t>(steps_) + 1));
        const float reach = std::max(0.0f, arc_ - inset);
        for (int corner = 0; corner < 4; ++corner) {
            for (int i = 0; i <= steps_; ++i) {
                const float a = 0.5f * std::numbers::pi_v<float> *
                                (static_cast<float>(corner) + static_cast<float>(i) / static_cast<float>(steps_));
                points.push_back({centres[corner].x + reach * std::cos(a), centres[corner].y + reach * std::sin(a)});
            }
        }
        return points;
    }

    bool rounded() const { return steps_ > 0; }

private:
    SDL_FRect box_;
    float arc_ = 0;
    int steps_ = 0;  // none: square corners
};

class Painter {
public:
    Painter(const SpriteDef& sprite, const PlainShape::Placement& at, std::vector<SDL_Vertex>& vertices,
            std::vector<int>& indices)
        : sprite_(sprite), at_(at), vertices_(vertices), indices_(indices) {}

    // The fill's colour at a point, the gradient running along the sprite's own axes.
    Color FillAt(SDL_FPoint p) const {
        float u = (p.x - at_.box.x) / std::max(1e-3f, at_.box.w);
        float up = (at_.box.y + at_.box.h - p.y) / std::max(1e-3f, at_.box.h);
        if (at_.mirrorX) u = 1 - u;
        if (at_.mirrorY) up = 1 - up;
        switch (sprite_.gradient) {
            case SpriteGradient::Vertical: return Color::Lerp(sprite_.fill2, sprite_.fill, std::clamp(up, 0.0f, 1.0f));
            case SpriteGradient::Horizontal: return Color::Lerp(sprite_.fill, sprite_.fill2, std::clamp(u, 0.0f, 1.0f));
            default: return sprite_.fill;
        }
    }

    int Vertex(SDL_FPoint p, Color c, float alpha = 1) {
        const Color& t = at_.tint;
        vertices_.push_back(
            {p,
             {ColorByte(c.r * t.r), ColorByte(c.g * t.g), ColorByte(c.b * t.b), ColorByte(c.a * t.a * alpha)},
             {0, 0}});
        return static_cast<int>(vertices_.size()) - 1;
    }

    void Fan(const std::vector<SDL_FPoint>& points) {
        const SDL_FPoint middle{at_.box.x + 0.5f * at_.box.w, at_.box.y + 0.5f * at_.box.h};
        const int centre = Vertex(middle, FillAt(middle));
        const int first = static_cast<int>(vertices_.size());
        for (const SDL_FPoint& p : points) Vertex(p, FillAt(p));
        const int count = static_cast<int>(points.size());
        for (int i = 0; i < count; ++i) indices_.insert(indices_.end(), {centre, first + i, first + (i + 1) % count});
    }

    // The ring between two outlines of as many points; `color` null for the fill's own.
    void Band(const std::vector<SDL_FPoint>& outer, const std::vector<SDL_FPoint>& inner, const Color* color,
              float outerAlpha) {
        const int first = static_cast<int>(vertices_.size());
        for (size_t i = 0; i < outer.size(); ++i) {
            Vertex(outer[i], color ? *color : FillAt(outer[i]), outerAlpha);
            Vertex(inner[i], color ? *color : FillAt(inner[i]));
        }
        const int count = static_cast<int>(outer.size());
        for (int i = 0; i < count; ++i) {
            const int a = first + 2 * i, b = first + 2 * ((i + 1) % count);
            indices_.insert(indices_.end(), {a, b, b + 1, a, b + 1, a + 1});
        }
    }

private:
    const SpriteDef& sprite_;
    const PlainShape::Placement& at_;
    std::vector<SDL_Vertex>& vertices_;
    std::vector<int>& indices_;
};

}  // namespace

bool PlainShape::Fits(const SpriteDef& sprite) {
    return (sprite.shape == SpriteShape::Rect || sprite.shape == SpriteShape::Rounded) &&
           sprite.gradient != SpriteGradient::Radial && sprite.marks.empty() && sprite.layers.empty() &&
           sprite.labels.empty();
}

bool PlainShape::Opaque(const SpriteDef& sprite, Color tint) {
    return sprite.shape == SpriteShape::Rect && tint.a >= 1 && sprite.fill.a >= 1 &&
           (sprite.gradient == SpriteGradient::None || sprite.fill2.a >= 1) &&
           (!sprite.outline || sprite.outline->a >= 1);
}

void PlainShape::Append(const SpriteDef& sprite, const Placement& at, std::vector<SDL_Vertex>& vertices,
                        std::vector<int>& indices) {
    if (at.box.w <= 0 || at.box.h <= 0) return;
    const float line = sprite.outline ? std::min(at.outlinePixels, 0.5f * std::min(at.box.w, at.box.h)) : 0;
    const Outline outline(sprite, at.box, line + kFringe);
    // A rounded edge fades over a pixel across it (less on a box narrower than that, which would
    // otherwise show as a dot); a square one ends where the box does.
    const float edge = outline.rounded() ? std::min(kFringe, 0.25f * std::min(at.box.w, at.box.h)) : 0;
    Painter painter(sprite, at, vertices, indices);
    const std::vector<SDL_FPoint> rim = outline.At(edge);
    const float fillInset = std::max(edge, line);
    const std::vector<SDL_FPoint> inside = fillInset > edge ? outline.At(fillInset) : rim;
    painter.Fan(inside);
    if (fillInset > edge) painter.Band(rim, inside, &*sprite.outline, 1);
    if (edge > 0) painter.Band(outline.At(-edge), rim, sprite.outline ? &*sprite.outline : nullptr, 0);
}

}  // namespace engine
