/*
 * Draws sprite definitions into textures and keeps them for reuse. Get looks for an image by name
 * and rounded shape and size; on a miss Draw paints the sprite enlarged, and the result is
 * filtered down into the atlas or, if too large, into a texture of its own. Draw first fetches its
 * layers through Find, which leads back to Get, then paints shape, layers, marks, outline and
 * labels in that order. Geometry is built as polygons with y up, which Canvas flips for the
 * renderer. Images handed out last until EndFrame, SetPixelsPerUnit or Clear drops them.
 */
#include "engine/sdl/SpriteRasterizer.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <vector>

#include "engine/Log.h"
#include "engine/SpriteCatalog.h"
#include "engine/sdl/TtfFonts.h"

namespace engine {

namespace {

// Sprites are painted at this multiple of their size and filtered down, which smooths the
// triangles' edges: at 2, each final pixel comes from a block of 2 x 2.
constexpr int kSupersample = 2;
constexpr int kMaxSide = 1024;
// Levels of layers within layers. A sprite that contains itself ends here: depths 0 to 4 are drawn
// and depth 5 gives an empty image.
constexpr int kMaxDepth = 4;
// Size steps of a box's longer side, in powers of two of world units.
constexpr int kSmallestSize = -4, kLargestSize = 6;
}  // namespace

// A box's width to height is rounded to a power of this, so the drawn shape is off by at most half
// a step, a factor of about 1.07.
const float SpriteRasterizer::kAspectStep = 1.15f;

namespace {

struct P {
    float x = 0, y = 0;  // pixels of the sprite's box, y up
};
P operator+(P a, P b) { return {a.x + b.x, a.y + b.y}; }
P operator-(P a, P b) { return {a.x - b.x, a.y - b.y}; }
P operator*(P a, float s) { return {a.x * s, a.y * s}; }
float Length(P a) { return std::sqrt(a.x * a.x + a.y * a.y); }
// Above 0 when b points to the left of a, with y up; ClipConvex reads sides and winding from this
// sign.
float Cross(P a, P b) { return a.x * b.y - a.y * b.x; }

using Polygon = std::vector<P>;

Color Mix(Color a, Color b, float t) { return Color::Lerp(a, b, t); }
Color WithAlpha(Color c, float alpha) { return {c.r, c.g, c.b, alpha}; }
Color Darker(Color c, float amount) { return Mix(c, {0, 0, 0, c.a}, amount); }
Color Lighter(Color c, float amount) { return Mix(c, {1, 1, 1, c.a}, amount); }

Polygon Ellipse(P centre, float rx, float ry, int segments = 48) {
    Polygon points;
    for (int i = 0; i < segments; ++i) {
        const float a = 2 * std::numbers::pi_v<float> * static_cast<float>(i) / static_cast<float>(segments);
        points.push_back({centre.x + rx * std::cos(a), centre.y + ry * std::sin(a)});
    }
    return points;
}

Polygon RoundedRect(float x0, float y0, float x1, float y1, float radius) {
    // A larger radius would make the arcs cross; at the limit the shorter sides become half
    // circles.
    radius = std::min({radius, 0.5f * (x1 - x0), 0.5f * (y1 - y0)});
    const P corners[4] = {
        {x1 - radius, y1 - radius}, {x0 + radius, y1 - radius}, {x0 + radius, y0 + radius}, {x1 - radius, y0 + radius}};
    Polygon points;
    // Corners go counterclockwise from the upper right, and corner c starts its arc at c * 90
    // degrees, so the end of one arc joins the start of the next by a straight side.
    for (int c = 0; c < 4; ++c) {
        for (int i = 0; i <= 8; ++i) {
            const float a = std::numbers::pi_v<float> * 0.5f * (static_cast<float>(c) + static_cast<float>(i) / 8.0f);
            points.push_back({corners[c].x + radius * std::cos(a), corners[c].y + radius * std::sin(a)});
        }
    }
    return points;
}

// Points round a centre, alternating between two radii when `inner` is below 1 (stars).
Polygon Radial(P centre, float rx, float ry, int count, float inner, float stretchY = 1) {
    Polygon points;
    // A star of 5 with inner 0.45 has 10 steps of 36 degrees, starting at the top, and the odd
    // ones lie at 0.45 of the radius. With inner 1 it is a plain polygon of `count` corners.
    const int steps = inner < 1 ? 2 * count : count;
    for (int i = 0; i < steps; ++i) {
        const float a = std::numbers::pi_v<float> * 0.5f +
                        2 * std::numbers::pi_v<float> * static_cast<float>(i) / static_cast<float>(steps);
        const float r = inner < 1 && i % 2 == 1 ? inner : 1;
        points.push_back({centre.x + rx * r * std::cos(a), centre.y + ry * r * std::sin(a) * stretchY});
    }
    return points;
}

// Samples the well-known heart curve, then stretches it by its measured extent so that it touches
// all four sides of the box. The raw x runs from -16 to 16, so the notch at x = 0 lands midway
// between x0 and x1.
Polygon Heart(float x0, float y0, float x1, float y1) {
    Polygon raw;
    float lowX = 1e9f, highX = -1e9f, lowY = 1e9f, highY = -1e9f;
    for (int i = 0; i < 64; ++i) {
        const float t = 2 * std::numbers::pi_v<float> * static_cast<float>(i) / 64.0f;
        const P p{16 * std::pow(std::sin(t), 3.0f),
                  13 * std::cos(t) - 5 * std::cos(2 * t) - 2 * std::cos(3 * t) - std::cos(4 * t)};
        raw.push_back(p);
        lowX = std::min(lowX, p.x), highX = std::max(highX, p.x), lowY = std::min(lowY, p.y),
        highY = std::max(highY, p.y);
    }
    for (P& p : raw)
        p = {x0 + (p.x - lowX) / (highX - lowX) * (x1 - x0), y0 + (p.y - lowY) / (highY - lowY) * (y1 - y0)};
    return raw;
}

// A hand pointing up with its index finger, the thumb out to the left, in fractions of its box;
// every point is in sight of kHandCentre, from which it is filled.
constexpr P kHandCentre{0.45f, 0.38f};
Polygon Hand(float w, float h) {
    Polygon points = {{0.52f, 0.60f}, {0.52f, 0.86f}};
    // The fingertip, round from the finger's right side over to its left.
    for (int i = 1; i < 8; ++i) {
        // Steps 0 and 8 are left out because the points they would give, at 0.52 and 0.30, are in
        // the two lists already.
        const float a = std::numbers::pi_v<float> * static_cast<float>(i) / 8.0f;
        points.push_back({0.41f + 0.11f * std::cos(a), 0.86f + 0.11f * std::sin(a)});
    }
    const Polygon rest = {{0.30f, 0.86f}, {0.30f, 0.56f}, {0.22f, 0.53f}, {0.14f, 0.49f}, {0.10f, 0.44f},
                          {0.09f, 0.39f}, {0.12f, 0.35f}, {0.20f, 0.33f}, {0.19f, 0.20f}, {0.22f, 0.11f},
                          {0.30f, 0.05f}, {0.42f, 0.03f}, {0.74f, 0.03f}, {0.84f, 0.07f}, {0.90f, 0.18f},
                          {0.92f, 0.44f}, {0.89f, 0.55f}, {0.81f, 0.62f}, {0.70f, 0.64f}, {0.60f, 0.63f}};
    points.insert(points.end(), rest.begin(), rest.end());
    for (P& p : points) p = {p.x * w, p.y * h};
    return points;
}

// Turns its own copy of the points; positive degrees go counterclockwise, as y points up.
Polygon Rotated(Polygon points, P centre, float degrees) {
    const float a = degrees * std::numbers::pi_v<float> / 180.0f, c = std::cos(a), s = std::sin(a);
    for (P& p : points) {
        const P d = p - centre;
        p = {centre.x + d.x * c - d.y * s, centre.y + d.x * s + d.y * c};
    }
    return points;
}

// Sutherland-Hodgman: the part of `subject` inside the convex polygon `clip`.
Polygon ClipConvex(const Polygon& subject, const Polygon& clip) {
    float area = 0;
    // Twice the signed area of the clip polygon. Its sign gives the winding, so the polygon may be
    // passed in either direction.
    for (size_t i = 0; i < clip.size(); ++i) area += Cross(clip[i], clip[(i + 1) % clip.size()]);
    const float side = area >= 0 ? 1.0f : -1.0f;
    Polygon output = subject;
    for (size_t i = 0; i < clip.size() && !output.empty(); ++i) {
        const P a = clip[i], b = clip[(i + 1) % clip.size()];
        const auto inside = [&](P p) { return side * Cross(b - a, p - a) >= 0; };
        Polygon input;
        input.swap(output);
        for (size_t k = 0; k < input.size(); ++k) {
            const P current = input[k], previous = input[(k + input.size() - 1) % input.size()];
            const auto crossing = [&] {
                const P edge = current - previous;
                // Where the subject's edge meets the clip line. With a = (0, 0), b = (4, 0),
                // previous = (1, -1) and current = (1, 3), t is 4 / 16 = 0.25 and the point is (1,
                // 0). The zero test and the clamp keep the point on the edge when the lines are
                // nearly parallel.
                const float denominator = Cross(b - a, edge);
                const float t = denominator == 0 ? 0 : Cross(b - a, a - previous) / denominator;
                return previous + edge * std::clamp(t, 0.0f, 1.0f);
            };
            // Entering adds the crossing and then the point, staying inside adds the point, and
            // leaving adds the crossing alone; this order keeps the new outline in sequence.
            if (inside(current)) {
                if (!inside(previous)) output.push_back(crossing());
                output.push_back(current);
            } else if (inside(previous)) {
                output.push_back(crossing());
            }
        }
    }
    return output;
}

// Collects coloured triangles and sends them to the renderer in one call.
class Canvas {
public:
    Canvas(SDL_Renderer* renderer, float width, float height, float scale)
        : renderer_(renderer), height_(height), scale_(scale) {
        (void)width;
    }
    // What is still collected goes to whichever target is set at that moment, so a Canvas must end
    // before the target is switched back.
    ~Canvas() { Flush(); }

    void Triangle(P a, P b, P c, Color ca, Color cb, Color cc) {
        const int base = static_cast<int>(vertices_.size());
        vertices_.push_back(Vertex(a, ca));
        vertices_.push_back(Vertex(b, cb));
        vertices_.push_back(Vertex(c, cc));
        indices_.insert(indices_.end(), {base, base + 1, base + 2});
    }
    // A fan from `centre`, each point coloured by `shade`.
    void Fan(const Polygon& points, P centre, const std::function<Color(P)>& shade) {
        // The outline may be concave as long as each point can be seen from `centre`; otherwise
        // triangles overlap or spill over the edge. `shade` is asked just at the corners, and the
        // renderer blends between them.
        if (points.size() < 3) return;
        const Color middle = shade(centre);
        for (size_t i = 0; i < points.size(); ++i) {
            const P a = points[i], b = points[(i + 1) % points.size()];
            Triangle(centre, a, b, middle, shade(a), shade(b));
        }
    }
    // Starts the fan at the average of the points, which lies inside a convex polygon. Concave
    // shapes such as hearts and stars need Fan with a centre chosen for them.
    void Fill(const Polygon& points, Color color) {
        if (points.size() < 3) return;
        P centre;
        for (const P& p : points) centre = centre + p;
        Fan(points, centre * (1.0f / static_cast<float>(points.size())), [color](P) { return color; });
    }
    // The convex polygon, limited to a shape given as fan triangles.
    void FillInside(const Polygon& convex, const std::vector<Polygon>& shape, Color color) {
        // The triangle is the subject and the polygon the clip, because the clip has to be convex
        // while the shape as a whole may not be. The triangles don't overlap, so a translucent
        // colour is laid down once.
        for (const Polygon& triangle : shape) Fill(ClipConvex(triangle, convex), color);
    }
    void Segment(P a, P b, float width, Color color) {
        const P d = b - a;
        const float length = Length(d);
        if (length <= 0) return;
        // Half the width at right angles to the line: from (0, 0) to (10, 0) with width 4, n is
        // (0, 2) and the strip covers y from -2 to 2.
        const P n = P{-d.y, d.x} * (0.5f * width / length);
        Triangle(a + n, b + n, b - n, color, color, color);
        Triangle(a + n, b - n, a - n, color, color, color);
    }
    void Stroke(const Polygon& points, float width, bool closed, Color color) {
        if (points.size() < 2) return;
        const size_t count = closed ? points.size() : points.size() - 1;
        for (size_t i = 0; i < count; ++i) Segment(points[i], points[(i + 1) % points.size()], width, color);
        // Discs round the ends and fill the notches that the segments leave at the corners.
        for (const P& p : points) Fill(Ellipse(p, 0.5f * width, 0.5f * width, 10), color);
    }
    void Ring(P centre, float radius, float width, Color color) {
        // The width goes inwards from `radius`. Both circles have their points at the same angles,
        // so equal indices face each other and form the pieces of the band.
        const Polygon outer = Ellipse(centre, radius, radius), inner = Ellipse(centre, radius - width, radius - width);
        for (size_t i = 0; i < outer.size(); ++i) {
            const size_t j = (i + 1) % outer.size();
            Triangle(outer[i], outer[j], inner[j], color, color, color);
            Triangle(outer[i], inner[j], inner[i], color, color, color);
        }
    }
    // Triangles reach the target only here, so anything copied straight to the renderer needs a
    // Flush before it to end up on top. The lists are emptied even after a failure, so the same
    // triangles aren't sent twice.
    void Flush(SDL_BlendMode mode = SDL_BLENDMODE_BLEND) {
        if (vertices_.empty()) return;
        SDL_SetRenderDrawBlendMode(renderer_, mode);
        if (SDL_RenderGeometry(renderer_, nullptr, vertices_.data(), static_cast<int>(vertices_.size()),
                               indices_.data(), static_cast<int>(indices_.size())) != 0)
            Log::Write("SDL_RenderGeometry failed: ", SDL_GetError());
        vertices_.clear();
        indices_.clear();
    }

private:
    SDL_Vertex Vertex(P p, Color c) const {
        const auto byte = [](float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
        // SDL has y pointing down: with a height of 64 and a scale of 2, y = 64 lands on row 0 and
        // y = 0 on row 128.
        return SDL_Vertex{
            {p.x * scale_, (height_ - p.y) * scale_}, {byte(c.r), byte(c.g), byte(c.b), byte(c.a)}, {0, 0}};
    }

    SDL_Renderer* renderer_;
    float height_;
    float scale_;
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
};

// The outline of a sprite's shape in its box, and the point its fan starts from.
Polygon ShapeOutline(const SpriteDef& sprite, float w, float h, P& centre) {
    centre = {0.5f * w, 0.5f * h};
    switch (sprite.shape) {
        // Without an outline nothing is filled or stroked for the shape; layers, marks and labels
        // are still painted.
        case SpriteShape::None: return {};
        case SpriteShape::Rect: return {{0, 0}, {w, 0}, {w, h}, {0, h}};
        case SpriteShape::Rounded: return RoundedRect(0, 0, w, h, sprite.corner * std::min(w, h));
        case SpriteShape::Circle: return Ellipse(centre, 0.5f * w, 0.5f * h, 64);
        case SpriteShape::Diamond: return {{0.5f * w, 0}, {w, 0.5f * h}, {0.5f * w, h}, {0, 0.5f * h}};
        case SpriteShape::Triangle: return {{0.5f * w, h}, {0, 0}, {w, 0}};
        case SpriteShape::Hexagon: return Rotated(Radial(centre, 0.5f * w, 0.5f * h / 0.866f, 6, 1), centre, 0);
        case SpriteShape::Polygon: return Radial(centre, 0.5f * w, 0.5f * h, sprite.sides, 1);
        case SpriteShape::Star: {
            // A five-pointed star reaches less far down than up, so its centre sits lower: the tip
            // is at 0.47h + 0.53h = h, the two lower points at 0.47h - 0.81 * 0.53h, about 0.04h.
            centre = {0.5f * w, 0.47f * h};
            return Radial(centre, 0.5f * w, 0.53f * h, sprite.points, sprite.inner);
        }
        case SpriteShape::Heart: {
            centre = {0.5f * w, 0.45f * h};
            return Heart(0, 0, w, h);
        }
        case SpriteShape::Hand: {
            centre = {kHandCentre.x * w, kHandCentre.y * h};
            return Hand(w, h);
        }
    }
    return {};
}

// The shape moved towards its centre by `inset` pixels (outlines kept inside the box).
Polygon Inset(const Polygon& points, P centre, float inset) {
    Polygon moved;
    for (const P& p : points) {
        const float distance = Length(p - centre);
        // Points move along the line to the centre: at distance 10 with an inset of 2 the factor
        // is 0.8. Points nearer than the inset stop at the centre and don't come out on the other
        // side.
        moved.push_back(distance <= inset ? centre : centre + (p - centre) * ((distance - inset) / distance));
    }
    return moved;
}

// The square box a mark is drawn in, and points in it by fractions (u, v) from its lower left.
struct MarkBox {
    P centre;
    float half = 0;
    // (0.5, 0.5) is the centre and (1, 1) the upper right corner; with half = 16, At(1, 0.5) is 16
    // pixels right of the centre.
    P At(float u, float v) const { return {centre.x + (2 * u - 1) * half, centre.y + (2 * v - 1) * half}; }
    float Of(float fraction) const { return 2 * half * fraction; }
};

// One mark of a sprite, drawn over its shape: the box it sits in, its colour and line width.
struct MarkPen {
    Canvas& canvas;
    const SpriteMark& mark;
    float w, h;
    const Polygon& outline;
    const std::vector<Polygon>& shape;  // the shape as fan triangles; empty for no shape
    P shapeCentre;
    MarkBox box;
    Color color;
    float line;

    // Offsets are fractions of the full width and height, but the box is a square on the shorter
    // side, so marks keep their proportions in a stretched sprite: 64 x 32 at scale 1 gives half =
    // 16. Lines never get thinner than one pixel. The pen holds references and must not outlive
    // what it was built from.
    MarkPen(Canvas& canvas, const SpriteMark& mark, float w, float h, const Polygon& outline,
            const std::vector<Polygon>& shape, P shapeCentre)
        : canvas(canvas),
          mark(mark),
          w(w),
          h(h),
          outline(outline),
          shape(shape),
          shapeCentre(shapeCentre),
          box{{(0.5f + mark.offset.x) * w, (0.5f + mark.offset.y) * h}, 0.5f * mark.scale * std::min(w, h)},
          color(mark.color),
          line(std::max(1.0f, mark.width * std::min(w, h) * mark.scale)) {}

    // The convex polygon, limited to the sprite's shape (or its box when it has none).
    void FillInShape(const Polygon& convex, Color c) const {
        const Polygon whole = {{-1, -1}, {w + 1, -1}, {w + 1, h + 1}, {-1, h + 1}};
        if (shape.empty())
            canvas.Fill(ClipConvex(convex, whole), c);
        else
            canvas.FillInside(convex, shape, c);
    }

    // A tilted highlight in the upper left, cut off at the shape's edge, and a small dot to its
    // lower right. Both radii of the dot come from the width, which keeps it round.
    void DrawShine() const {
        const P at{(0.5f + mark.offset.x - 0.16f * mark.scale) * w, (0.5f + mark.offset.y + 0.2f * mark.scale) * h};
        FillInShape(Rotated(Ellipse(at, 0.2f * w * mark.scale, 0.09f * h * mark.scale), at, 35), color);
        canvas.Fill(Ellipse(at + P{0.22f * w * mark.scale, -0.12f * h * mark.scale}, 0.035f * w * mark.scale,
                            0.035f * w * mark.scale),
                    color);
    }
    // Bands are spread evenly about the middle at 2.2 times their thickness: 3 stripes with an
    // extent of 100 and a thickness of 10 have their centres at 28, 50 and 72. They run a pixel
    // past the box at both ends, leaving the shape to cut them.
    void DrawStripes() const {
        const bool across = mark.kind == SpriteMarkKind::StripesH;
        const float extent = across ? h : w;
        const float thickness = mark.width * extent * mark.scale;
        for (int i = 0; i < mark.count; ++i) {
            const float c =
                0.5f * extent + (static_cast<float>(i) - 0.5f * static_cast<float>(mark.count - 1)) * 2.2f * thickness;
            const Polygon band = across ? Polygon{{-1, c - 0.5f * thickness},
                                                  {w + 1, c - 0.5f * thickness},
                                                  {w + 1, c + 0.5f * thickness},
                                                  {-1, c + 0.5f * thickness}}
                                        : Polygon{{c - 0.5f * thickness, -1},
                                                  {c + 0.5f * thickness, -1},
                                                  {c + 0.5f * thickness, h + 1},
                                                  {c - 0.5f * thickness, h + 1}};
            FillInShape(band, color);
        }
    }
    void DrawBombRing() const {
        // Smaller than the box to leave room for the dots, whose centres lie 0.6 line widths
        // beyond the ring's outer edge.
        const float radius = box.half * 0.85f;
        canvas.Ring(box.centre, radius, line, color);
        for (int i = 0; i < mark.count; ++i) {
            const float a =
                2 * std::numbers::pi_v<float> * static_cast<float>(i) / static_cast<float>(std::max(1, mark.count));
            canvas.Fill(Ellipse(box.centre + P{std::cos(a), std::sin(a)} * (radius + 0.6f * line), 0.7f * line,
                                0.7f * line, 12),
                        color);
        }
    }
    void DrawIce() const {
        // Coats the shape triangle by triangle; a sprite without a shape gets a rounded box
        // instead, here and for the rim.
        for (const Polygon& triangle : shape) canvas.Fill(triangle, color);
        if (shape.empty()) canvas.Fill(RoundedRect(0, 0, w, h, 0.15f * std::min(w, h)), color);
        const Color streak = WithAlpha({1, 1, 1, 1}, std::min(1.0f, color.a + 0.3f));
        for (int i = 0; i < 3; ++i) {
            const float x = (0.25f + 0.22f * static_cast<float>(i)) * w;
            const float length = (i == 1 ? 0.5f : 0.3f) * h;
            const P a{x - 0.12f * w, 0.55f * h - 0.5f * length}, b{x + 0.12f * w, 0.55f * h + 0.5f * length};
            canvas.Segment(a, b, line, streak);
        }
        // Pulled in by half the line width, as a stroke spreads to both sides of its points.
        canvas.Stroke(Inset(outline.empty() ? RoundedRect(0, 0, w, h, 0.15f * std::min(w, h)) : outline, shapeCentre,
                            0.5f * line),
                      line, true, WithAlpha({1, 1, 1, 1}, 0.8f));
    }
    void DrawCracks() const {
        // Zigzags from the rim towards the middle, one per crack.
        const float starts[3] = {0.15f, 0.55f, 0.85f};
        // The limit matches the size of `starts`, so a larger count still draws three cracks.
        for (int i = 0; i < std::min(mark.count, 3); ++i) {
            const float a = 2 * std::numbers::pi_v<float> * starts[i] + 0.3f;
            const P rim = shapeCentre + P{std::cos(a) * 0.48f * w, std::sin(a) * 0.48f * h};
            const P end = shapeCentre + P{std::cos(a + 0.6f) * 0.08f * w, std::sin(a + 0.6f) * 0.08f * h};
            // The two bends are pushed to opposite sides, by 18 and 14 percent of the distance
            // from rim to end, which makes the zigzag.
            const P mid1 = rim + (end - rim) * 0.35f + P{-(end - rim).y, (end - rim).x} * 0.18f;
            const P mid2 = rim + (end - rim) * 0.7f - P{-(end - rim).y, (end - rim).x} * 0.14f;
            canvas.Stroke({rim, mid1, mid2, end}, line, false, color);
            canvas.Stroke({mid1, mid1 + (mid1 - rim) * 0.25f + P{(end - rim).y, -(end - rim).x} * 0.2f}, 0.7f * line,
                          false, color);
        }
    }
    // Laid out by the sprite's box, not by the mark's: the mark's offset has no effect, and its
    // scale shows just in the line width of the rim.
    void DrawJelly() const {
        const Polygon body = RoundedRect(0.04f * w, 0.04f * h, 0.96f * w, 0.96f * h, 0.3f * std::min(w, h));
        canvas.Fill(body, color);
        canvas.Stroke(Inset(body, {0.5f * w, 0.5f * h}, 0.5f * line), line, true, Darker(color, 0.25f));
        const Color gloss = WithAlpha({1, 1, 1, 1}, 0.55f);
        canvas.Fill(Ellipse({0.27f * w, 0.74f * h}, 0.1f * w, 0.06f * h), gloss);
        canvas.Fill(Ellipse({0.42f * w, 0.8f * h}, 0.04f * w, 0.04f * w), gloss);
    }
    void DrawArrow() const {
        // The shaft ends at 0.55, a little inside the head that starts at 0.52, so no seam shows
        // between them at any angle. Angle 0 points up and 90 points left.
        Polygon shaft = {box.At(0.42f, 0.1f), box.At(0.58f, 0.1f), box.At(0.58f, 0.55f), box.At(0.42f, 0.55f)};
        Polygon head = {box.At(0.2f, 0.52f), box.At(0.8f, 0.52f), box.At(0.5f, 0.92f)};
        canvas.Fill(Rotated(shaft, box.centre, mark.angle), color);
        canvas.Fill(Rotated(head, box.centre, mark.angle), color);
    }
    void DrawHeart() const {
        const P low = box.At(0.08f, 0.1f), high = box.At(0.92f, 0.9f);
        canvas.Fan(Heart(low.x, low.y, high.x, high.y), box.At(0.5f, 0.45f), [c = color](P) { return c; });
    }
    void DrawCoin() const {
        // Painted from back to front: the dark disc remains visible as a rim of 14 percent of the
        // radius round the face.
        canvas.Fill(Ellipse(box.centre, box.half, box.half), Darker(color, 0.25f));
        canvas.Fill(Ellipse(box.centre, 0.86f * box.half, 0.86f * box.half), color);
        canvas.Ring(box.centre, 0.7f * box.half, 0.08f * box.half, Darker(color, 0.2f));
        canvas.Fill(RoundedRect(box.At(0.44f, 0.28f).x, box.At(0.44f, 0.28f).y, box.At(0.56f, 0.72f).x,
                                box.At(0.56f, 0.72f).y, 0.06f * box.half),
                    Lighter(color, 0.45f));
    }
    void DrawLock() const {
        // The ring comes first so that the body, whose top edge runs through the ring's centre,
        // covers its lower half.
        canvas.Ring(box.At(0.5f, 0.6f), 0.26f * 2 * box.half, line, color);
        const P low = box.At(0.2f, 0.1f), high = box.At(0.8f, 0.6f);
        canvas.Fill(RoundedRect(low.x, low.y, high.x, high.y, 0.08f * box.half), color);
        canvas.Fill(Ellipse(box.At(0.5f, 0.38f), 0.08f * box.half, 0.08f * box.half), Darker(color, 0.6f));
    }
    void DrawButton() const {
        // A patch of the mark's colour over the upper part and a dark strip along the bottom 14
        // percent, both cut to the shape.
        FillInShape(RoundedRect(0.08f * w, 0.52f * h, 0.92f * w, 0.92f * h, 0.2f * std::min(w, h)), color);
        FillInShape({{-1, -1}, {w + 1, -1}, {w + 1, 0.14f * h}, {-1, 0.14f * h}}, {0, 0, 0, 0.22f});
    }
    void DrawFlame() const {
        // `grow` scales the drop about a fixed base centre, so the small bright drop sits inside
        // the large one: their tips are at 0.32 + 0.65 = 0.97 and at about 0.68.
        const auto drop = [&](float grow, Color c) {
            Polygon points;
            const P centre = box.At(0.5f, 0.32f);
            const float r = 0.3f * grow * 2 * box.half;
            // The lower arc, from 160 degrees round the bottom to 20 degrees, then the tip.
            for (int i = 0; i <= 20; ++i) {
                const float a = std::numbers::pi_v<float> * (160.0f + 220.0f * static_cast<float>(i) / 20.0f) / 180.0f;
                points.push_back(centre + P{std::cos(a), std::sin(a)} * r);
            }
            points.push_back(box.At(0.5f, 0.32f + 0.65f * grow));
            canvas.Fill(Rotated(points, box.centre, mark.angle), c);
        };
        drop(1, color);
        drop(0.55f, Lighter(color, 0.6f));
    }
    void DrawFuse() const {
        const Polygon cord = {box.At(0.55f, 0.78f), box.At(0.62f, 0.9f), box.At(0.75f, 0.95f), box.At(0.84f, 0.9f)};
        canvas.Stroke(cord, line, false, color);
        // The spark has a fixed colour of its own; the mark's colour goes to the cord alone.
        const P spark = box.At(0.88f, 0.92f);
        canvas.Fan(Radial(spark, 0.12f * 2 * box.half, 0.12f * 2 * box.half, 6, 0.45f), spark, [](P) {
            return Color{1, 0.85f, 0.2f, 1};
        });
    }
};

// Longer marks are methods of MarkPen, and short ones are written out here with the pen's box,
// colour and line. The triangles may still be waiting in the canvas on return; PaintShape flushes
// them after each mark.
void DrawMark(Canvas& canvas, const SpriteMark& mark, float w, float h, const Polygon& outline,
              const std::vector<Polygon>& shape, P shapeCentre) {
    const MarkPen pen(canvas, mark, w, h, outline, shape, shapeCentre);
    const MarkBox& box = pen.box;
    const Color color = pen.color;
    const float line = pen.line;
    switch (mark.kind) {
        case SpriteMarkKind::Shine: pen.DrawShine(); break;
        case SpriteMarkKind::StripesH:
        case SpriteMarkKind::StripesV: pen.DrawStripes(); break;
        case SpriteMarkKind::BombRing: pen.DrawBombRing(); break;
        case SpriteMarkKind::Ice: pen.DrawIce(); break;
        case SpriteMarkKind::Cracks: pen.DrawCracks(); break;
        case SpriteMarkKind::Jelly: pen.DrawJelly(); break;
        case SpriteMarkKind::Arrow: pen.DrawArrow(); break;
        case SpriteMarkKind::Heart: pen.DrawHeart(); break;
        case SpriteMarkKind::Coin: pen.DrawCoin(); break;
        case SpriteMarkKind::Star:
            canvas.Fan(Radial(box.At(0.5f, 0.47f), box.half, box.half * 1.05f, 5, 0.45f), box.At(0.5f, 0.47f),
                       [color](P) { return color; });
            break;
        case SpriteMarkKind::Lock: pen.DrawLock(); break;
        case SpriteMarkKind::Button: pen.DrawButton(); break;
        case SpriteMarkKind::Dot: canvas.Fill(Ellipse(box.centre, box.half, box.half), color); break;
        case SpriteMarkKind::Ring: canvas.Ring(box.centre, box.half, line, color); break;
        case SpriteMarkKind::Cross:
            canvas.Stroke({box.At(0.15f, 0.15f), box.At(0.85f, 0.85f)}, line, false, color);
            canvas.Stroke({box.At(0.15f, 0.85f), box.At(0.85f, 0.15f)}, line, false, color);
            break;
        case SpriteMarkKind::Plus:
            canvas.Stroke({box.At(0.5f, 0.1f), box.At(0.5f, 0.9f)}, line, false, color);
            canvas.Stroke({box.At(0.1f, 0.5f), box.At(0.9f, 0.5f)}, line, false, color);
            break;
        case SpriteMarkKind::Play:
            canvas.Fill({box.At(0.25f, 0.12f), box.At(0.88f, 0.5f), box.At(0.25f, 0.88f)}, color);
            break;
        case SpriteMarkKind::Pause:
            // The bars cover 0.22 to 0.40 and 0.60 to 0.78, which is even about the middle.
            for (float u : {0.22f, 0.6f}) {
                const P low = box.At(u, 0.15f), high = box.At(u + 0.18f, 0.85f);
                canvas.Fill({low, {high.x, low.y}, high, {low.x, high.y}}, color);
            }
            break;
        case SpriteMarkKind::Check:
            canvas.Stroke({box.At(0.15f, 0.5f), box.At(0.4f, 0.22f), box.At(0.88f, 0.8f)}, line, false, color);
            break;
        case SpriteMarkKind::Flame: pen.DrawFlame(); break;
        case SpriteMarkKind::Eyes:
            for (float u : {0.3f, 0.7f}) {
                canvas.Fill(Ellipse(box.At(u, 0.55f), 0.17f * 2 * box.half, 0.2f * 2 * box.half), {1, 1, 1, 1});
                // Both pupils are shifted the same way, right and down, so the eyes look in one
                // direction. The mark's colour is theirs; the whites are fixed.
                canvas.Fill(Ellipse(box.At(u + 0.03f, 0.5f), 0.08f * 2 * box.half, 0.1f * 2 * box.half), color);
            }
            break;
        case SpriteMarkKind::Fuse: pen.DrawFuse(); break;
    }
}

}  // namespace

SpriteRasterizer::SpriteRasterizer(SDL_Renderer* renderer, TtfFonts& fonts)
    : renderer_(renderer), atlas_(renderer), fonts_(fonts) {}

SpriteRasterizer::~SpriteRasterizer() { Clear(); }

// Destroys just the textures that an entry owns: an atlas image shares its page with others, and
// the atlas destroys the pages itself.
void SpriteRasterizer::Clear() {
    for (auto& entry : textures_)
        if (entry.second.ownTexture) SDL_DestroyTexture(entry.second.image.texture);
    textures_.clear();
    atlas_.Clear();
}

void SpriteRasterizer::EndFrame() {
    if (++frame_ % kSweepEvery != 0) return;
    // Atlas space can't be freed piece by piece, so too many pages mean starting afresh; sprites
    // are drawn again when next asked for.
    if (atlas_.pageCount() > kMostPages) {
        Clear();
        return;
    }
    // An image in the atlas stays: dropping it would free no space, and drawing it again would take more.
    for (auto it = textures_.begin(); it != textures_.end();) {
        // An entry whose drawing failed holds an empty image and doesn't count as in the atlas, so
        // it expires too and gets another attempt.
        const bool inAtlas = it->second.image && !it->second.ownTexture;
        if (!inAtlas && frame_ - it->second.lastUsed > kUnusedFrames) {
            if (it->second.ownTexture) SDL_DestroyTexture(it->second.image.texture);
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
}

void SpriteRasterizer::SetPixelsPerUnit(float pixelsPerUnit) {
    pixelsPerUnit = std::clamp(pixelsPerUnit, 16.0f, 256.0f);
    // Changes below a quarter are ignored: from 64, a value of 75 keeps the images and 80 redraws
    // them. Without this, each small change would throw the whole cache away.
    if (std::fabs(pixelsPerUnit - pixelsPerUnit_) < 0.25f * pixelsPerUnit_) return;
    pixelsPerUnit_ = pixelsPerUnit;
    // The resolution isn't part of the key, so images of the old one would otherwise still be
    // returned.
    Clear();
}

SpriteImage SpriteRasterizer::ImageOf(const SpriteDef& sprite, Vector2 scale) {
    return Get(sprite, FitOf(sprite, scale), 0);
}

// Draws ahead what an animated sprite is going to ask for, so that the work doesn't fall into its
// moving frames; the images are left in the cache.
void SpriteRasterizer::WarmAnimated(const SpriteDef& sprite, Vector2 scale) {
    // A squash or stretch turns the box's shape a step down or up to three up; shrinking halves
    // its size down to the smallest step, squashed the first step on.
    static constexpr Fit kSteps[] = {{-1, 0}, {1, 0}, {2, 0}, {3, 0}, {0, -1}, {0, -2}, {0, -3}, {0, -4}, {-1, -1}};
    const Fit fit = FitOf(sprite, scale);
    // FitOf clamps sizes, so smaller ones are never asked for: from size -1, the step of -4 would
    // give -5 and is skipped.
    for (const Fit step : kSteps)
        if (fit.size + step.size >= kSmallestSize) Get(sprite, {fit.aspect + step.aspect, fit.size + step.size}, 0);
}

// Rounds a box to two steps, so that nearly equal boxes share an image. A 2 x 1 box gives log(2) /
// log(1.15) = 4.96, so aspect 5, and log2(2) = 1 as its size. A mirrored scale uses the same image
// as a plain one, and the minimum keeps a scale of 0 out of the logarithms.
SpriteRasterizer::Fit SpriteRasterizer::FitOf(const SpriteDef& sprite, Vector2 scale) {
    const float width = std::max(1e-4f, sprite.size.x * std::fabs(scale.x));
    const float height = std::max(1e-4f, sprite.size.y * std::fabs(scale.y));
    return {static_cast<int>(std::lround(std::log(width / height) / std::log(kAspectStep))),
            std::clamp(static_cast<int>(std::lround(std::log2(std::max(width, height)))), kSmallestSize, kLargestSize)};
}

SpriteImage SpriteRasterizer::Get(const SpriteDef& sprite, Fit fit, int depth) {
    if (auto it = textures_.find(std::tuple<std::string_view, int, int>(sprite.name, fit.aspect, fit.size));
        it != textures_.end()) {
        it->second.lastUsed = frame_;
        return it->second.image;
    }
    // Nothing is stored yet: drawing the layers calls Get again, which adds entries of its own to
    // the same map.
    Cached cached{{}, false, frame_};
    int width = 0, height = 0;
    if (SDL_Texture* big = depth <= kMaxDepth ? Draw(sprite, fit, depth, width, height) : nullptr) {
        // Filtered down straight into the atlas; a larger image into a texture of its own.
        cached.image = atlas_.Place(big, {0, 0, width * kSupersample, height * kSupersample}, width, height);
        if (!cached.image) {
            if (SDL_Texture* texture = Shrink(big, width, height)) {
                cached.image = {texture, {0, 0, width, height}};
                cached.ownTexture = true;
            }
        }
        SDL_DestroyTexture(big);
    }
    // Stored even when empty, so a sprite that can't be drawn isn't tried again on every request.
    textures_.emplace(Key{sprite.name, fit}, cached);
    return cached.image;
}

// The layer's sprite is drawn for its own size at scale 1, and PaintShape then stretches it to the
// layer's box. An unknown name gives an empty image, which is skipped there.
SpriteImage SpriteRasterizer::Find(std::string_view name, int depth) {
    const SpriteDef* sprite = SpriteCatalog::Current().Find(name);
    return sprite ? Get(*sprite, FitOf(*sprite, {1, 1}), depth) : SpriteImage{};
}

SDL_Texture* SpriteRasterizer::Draw(const SpriteDef& sprite, Fit fit, int depth, int& width, int& height) {
    // The box as it shows in the world, in steps of shape and size: stretched sprites keep round
    // circles, even corners and upright labels.
    const float aspect = std::pow(kAspectStep, static_cast<float>(fit.aspect));
    const float longest = std::exp2(static_cast<float>(fit.size));
    // The longer side is `longest` and the other follows from the aspect. Aspect 5 and size 1 give
    // 2 x 0.99 units, at 64 pixels a unit 128 x 64 pixels.
    const float unitsWide = aspect >= 1 ? longest : longest * aspect,
                unitsHigh = aspect >= 1 ? longest / aspect : longest;
    // Caps the longer side at 1024 pixels: 64 units at 64 pixels would be 4096, so the resolution
    // falls to 1024 / 64 = 16.
    const float pixelsPerUnit = std::min(pixelsPerUnit_, static_cast<float>(kMaxSide) / longest);
    width = std::clamp(static_cast<int>(std::lround(unitsWide * pixelsPerUnit)), 4, kMaxSide);
    height = std::clamp(static_cast<int>(std::lround(unitsHigh * pixelsPerUnit)), 4, kMaxSide);
    // The sprite's own units are scaled as its object is: outlines widen with it.
    const float scaled = std::sqrt(unitsWide / sprite.size.x * unitsHigh / sprite.size.y);
    // The scale is the square root of both stretches multiplied: a unit square stretched to 4 x 1
    // gets an outline about twice as wide.
    const float outlinePixels = std::max(1.0f, sprite.outlineWidth * scaled * pixelsPerUnit);
    // Layers first: they are textures of their own, drawn before this one becomes the target.
    LayerTextures layers;
    // Each image stays valid while the next ones are drawn, because Get adds to the cache and
    // drops nothing from it.
    for (const SpriteLayer& layer : sprite.layers) layers.emplace_back(&layer, Find(layer.sprite, depth + 1));

    SDL_Texture* big = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                         width * kSupersample, height * kSupersample);
    if (!big) {
        Log::Write("Sprite ", sprite.name, " cannot be drawn: ", SDL_GetError());
        return nullptr;
    }
    SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
    SDL_SetRenderTarget(renderer_, big);
    PaintShape(sprite, layers, static_cast<float>(width), static_cast<float>(height), outlinePixels);
    // Labels go last, over the outline. They take sizes in target pixels, while PaintShape takes
    // box pixels and scales them itself.
    DrawLabels(sprite, width * kSupersample, height * kSupersample);
    SDL_SetRenderTarget(renderer_, previous);
    return big;
}

// The shape filled with its gradient, then its layers, marks and outline, into the current target.
void SpriteRasterizer::PaintShape(const SpriteDef& sprite, const LayerTextures& layers, float w, float h,
                                  float outlinePixels) {
    const auto byte = [](float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
    // Transparent in the fill's colour, so that filtered edges do not darken.
    SDL_SetRenderDrawColor(renderer_, byte(sprite.fill.r), byte(sprite.fill.g), byte(sprite.fill.b), 0);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_RenderClear(renderer_);

    P centre;
    const Polygon outline = ShapeOutline(sprite, w, h, centre);
    std::vector<Polygon> shape;
    shape.reserve(outline.size());
    for (size_t i = 0; i < outline.size(); ++i)
        shape.push_back({centre, outline[i], outline[(i + 1) % outline.size()]});
    {
        // The canvas ends with this block, and its destructor sends the outline, before Draw
        // paints the labels and switches the target back.
        Canvas canvas(renderer_, w, h, kSupersample);
        const auto shade = [&](P p) {
            // `fill` is at the top, left or centre and `fill2` at the bottom, right or rim. The
            // radial distance is measured in half widths and half heights, so it reaches 1 on an
            // ellipse that fills the box.
            switch (sprite.gradient) {
                case SpriteGradient::None: return sprite.fill;
                case SpriteGradient::Vertical: return Mix(sprite.fill2, sprite.fill, p.y / h);
                case SpriteGradient::Horizontal: return Mix(sprite.fill, sprite.fill2, p.x / w);
                case SpriteGradient::Radial:
                    return Mix(sprite.fill, sprite.fill2,
                               Length(P{(p.x - centre.x) / (0.5f * w), (p.y - centre.y) / (0.5f * h)}));
            }
            return sprite.fill;
        };
        canvas.Fan(outline, centre, shade);
        // Unblended, so the shape's own alpha is written as it is and not mixed with the cleared
        // background. It has to be sent now, because the layers are copied straight to the
        // renderer and would otherwise end up below the shape.
        canvas.Flush(SDL_BLENDMODE_NONE);
        for (const auto& [layer, layerImage] : layers) {
            if (!layerImage) continue;
            // Layer boxes are fractions with y up. For y = 0 and h = 0.5 in a box 64 high, the top
            // is 0.5 * 64 * 2 = 64, so the layer covers the lower half of the 128 rows.
            const SDL_FRect where{layer->x * w * kSupersample, (1 - layer->y - layer->h) * h * kSupersample,
                                  layer->w * w * kSupersample, layer->h * h * kSupersample};
            SDL_SetTextureBlendMode(layerImage.texture, SDL_BLENDMODE_BLEND);
            SDL_RenderCopyF(renderer_, layerImage.texture, &layerImage.rect, &where);
        }
        for (const SpriteMark& mark : sprite.marks) {
            DrawMark(canvas, mark, w, h, outline, shape, centre);
            canvas.Flush();
        }
        if (sprite.outline && !outline.empty()) {
            // Moved in by half its width, since a stroke spreads to both sides of its points and
            // would otherwise lose its outer half at the texture's border.
            canvas.Stroke(Inset(outline, centre, 0.5f * outlinePixels), outlinePixels, true, *sprite.outline);
        }
    }
}

// Takes over for images above the atlas's size limit. The caller owns the result and still has to
// destroy `big`.
SDL_Texture* SpriteRasterizer::Shrink(SDL_Texture* big, int width, int height) {
    SDL_Texture* texture =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width, height);
    if (!texture) {
        Log::Write("No sprite texture: ", SDL_GetError());
        return nullptr;
    }
    SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
    SDL_SetRenderTarget(renderer_, texture);
    // Unblended over the whole texture: nothing to clear first.
    SDL_SetTextureScaleMode(big, SDL_ScaleModeLinear);
    SDL_SetTextureBlendMode(big, SDL_BLENDMODE_NONE);
    // At half size each pixel is sampled where four source pixels meet, so linear filtering
    // averages the four.
    SDL_RenderCopy(renderer_, big, nullptr, nullptr);
    SDL_SetRenderTarget(renderer_, previous);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    return texture;
}

void SpriteRasterizer::DrawLabels(const SpriteDef& sprite, int width, int height) {
    for (const SpriteLabel& label : sprite.labels) {
        const int size = std::max(4, static_cast<int>(std::lround(label.height * static_cast<float>(height))));
        SDL_Surface* surface = fonts_.Render(label.font, size, false, false, label.text);
        if (!surface) continue;
        SDL_Texture* text = SDL_CreateTextureFromSurface(renderer_, surface);
        // Text wider than 94 percent of the target is shrunk, and it is never enlarged: 160 pixels
        // on a target of 128 give 0.94 * 128 / 160 = 0.752. The height shrinks by the same factor.
        const float fit = std::min(1.0f, 0.94f * static_cast<float>(width) / static_cast<float>(surface->w));
        const float w = static_cast<float>(surface->w) * fit, h = static_cast<float>(surface->h) * fit;
        SDL_FreeSurface(surface);
        if (!text) continue;
        const float cx = (0.5f + label.offset.x) * static_cast<float>(width);
        // Label offsets have y up while the target has y down, hence the minus.
        const float cy = (0.5f - label.offset.y) * static_cast<float>(height);
        const auto byte = [](float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
        SDL_SetTextureColorMod(text, byte(label.color.r), byte(label.color.g), byte(label.color.b));
        SDL_SetTextureAlphaMod(text, byte(label.color.a));
        SDL_SetTextureBlendMode(text, SDL_BLENDMODE_BLEND);
        const SDL_FRect where{cx - 0.5f * w, cy - 0.5f * h, w, h};
        SDL_RenderCopyF(renderer_, text, nullptr, &where);
        SDL_DestroyTexture(text);
    }
}

}  // namespace engine
