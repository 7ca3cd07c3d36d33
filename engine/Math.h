/*
 * Small value types for positions, colours and boxes, with the arithmetic done on them. The
 * operators return new values, except += and -=, which change their left side. Equality is exact,
 * so results that went through rounding are better compared with Same. The Lerp functions hold t
 * between 0 and 1 and so do not run past either end.
 */
#pragma once

#include <algorithm>
#include <cmath>

namespace engine {

struct Vector2 {
    float x = 0, y = 0;
    Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}
    friend Vector2 operator+(Vector2 a, Vector2 b) { return {a.x + b.x, a.y + b.y}; }
    friend Vector2 operator-(Vector2 a, Vector2 b) { return {a.x - b.x, a.y - b.y}; }
    friend Vector2 operator*(Vector2 a, float s) { return {a.x * s, a.y * s}; }
    friend bool operator==(Vector2 a, Vector2 b) { return a.x == b.x && a.y == b.y; }
    float magnitude() const { return std::sqrt(x * x + y * y); }
};

struct Vector3 {
    float x = 0, y = 0, z = 0;
    Vector3() = default;
    constexpr Vector3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
    // Not explicit, so a Vector2 can be passed wherever a Vector3 is taken; its z becomes 0.
    Vector3(Vector2 v) : x(v.x), y(v.y), z(0) {}
    friend Vector3 operator+(Vector3 a, Vector3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
    friend Vector3 operator-(Vector3 a, Vector3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
    friend Vector3 operator-(Vector3 a) { return {-a.x, -a.y, -a.z}; }
    friend Vector3 operator*(Vector3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
    friend Vector3 operator*(float s, Vector3 a) { return a * s; }
    friend Vector3 operator/(Vector3 a, float s) { return {a.x / s, a.y / s, a.z / s}; }
    Vector3& operator+=(Vector3 b) { return *this = *this + b; }
    Vector3& operator-=(Vector3 b) { return *this = *this - b; }
    friend bool operator==(Vector3 a, Vector3 b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
    // Avoids the square root, which is enough when lengths are only compared, as Same does with a
    // squared limit.
    float sqrMagnitude() const { return x * x + y * y + z * z; }
    float magnitude() const { return std::sqrt(sqrMagnitude()); }
    static Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    static float Distance(Vector3 a, Vector3 b) { return (a - b).magnitude(); }
    static Vector3 Lerp(Vector3 a, Vector3 b, float t) {
        t = std::clamp(t, 0.0f, 1.0f);
        return a + (b - a) * t;
    }
    // Moves a towards b by at most maxDelta.
    static Vector3 MoveTowards(Vector3 a, Vector3 b, float maxDelta) {
        const Vector3 d = b - a;
        const float length = d.magnitude();
        // Returning b itself makes the last step land exactly, with no overshoot: from x = 0 to 10
        // by 3 gives 3, 6, 9, then 10. The test for 0 also keeps the division below from dividing
        // by zero when maxDelta is negative.
        if (length <= maxDelta || length == 0.0f) return b;
        return a + d / length * maxDelta;
    }
    // Positions and scales count as equal when their difference is tiny.
    static bool Same(Vector3 a, Vector3 b) { return (a - b).sqrMagnitude() < 1e-10f; }
    static constexpr Vector3 zero() { return {0, 0, 0}; }
    static constexpr Vector3 one() { return {1, 1, 1}; }
};

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    friend bool operator==(Color x, Color y) { return x.r == y.r && x.g == y.g && x.b == y.b && x.a == y.a; }
    static Color Lerp(Color x, Color y, float t) {
        t = std::clamp(t, 0.0f, 1.0f);
        // Alpha is blended by the same t as the colours: halfway from white to clear is 0.5 in all
        // four.
        return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
    }
    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }
};

// An axis-aligned box in world space (renderer and collider bounds).
struct Bounds {
    // The size is the full width, not the half: center 0 and size 2 reach from -1 to 1.
    Vector3 center;
    Vector3 size;
    Vector3 min() const { return center - size * 0.5f; }
    Vector3 max() const { return center + size * 0.5f; }
    Vector3 extents() const { return size * 0.5f; }
    bool Contains2D(Vector3 p) const {
        const Vector3 lo = min(), hi = max();
        // Points on the edge count as inside, and z plays no part. A negative size puts min above
        // max, so nothing is inside.
        return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y;
    }
};

namespace Mathf {
inline float Lerp(float a, float b, float t) { return a + (b - a) * std::clamp(t, 0.0f, 1.0f); }
inline float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
inline float MoveTowards(float a, float b, float maxDelta) {
    if (std::fabs(b - a) <= maxDelta) return b;
    // From 5 towards 2 by 2 gives 3; the next call is within reach and returns 2 exactly.
    return a + (b > a ? maxDelta : -maxDelta);
}
inline constexpr float Deg2Rad = 3.14159265358979f / 180.0f;
}  // namespace Mathf

}  // namespace engine
