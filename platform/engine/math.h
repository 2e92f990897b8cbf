// Small vector and colour types of the engine; plain structs, no hidden state.
#pragma once

#include <algorithm>
#include <cmath>

#include "platform/engine/portable_math.h"

namespace engine {

constexpr float kDegToRad = 0.017453292519943295f;
constexpr float kRadToDeg = 57.29577951308232f;

struct Vec2 {
    float x = 0, y = 0;
    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    constexpr bool operator==(const Vec2&) const = default;
    float Length() const { return std::sqrt(x * x + y * y); }
    Vec2 Normalized() const {
        float l = Length();
        // A vector too short for a dependable direction gives zero instead of a division by almost
        // nothing: (3, 4) becomes (0.6, 0.8), while (0, 0) stays (0, 0).
        return l > 1e-5f ? Vec2{x / l, y / l} : Vec2{};
    }
};

struct Vec3 {
    float x = 0, y = 0, z = 0;
    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
    // Not explicit, so a Vec2 can be passed wherever a Vec3 is expected, with z as 0.
    constexpr Vec3(Vec2 v, float z_ = 0) : x(v.x), y(v.y), z(z_) {}
    constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr bool operator==(const Vec3&) const = default;
    constexpr Vec2 xy() const { return {x, y}; }
    float Length() const { return std::sqrt(x * x + y * y + z * z); }
    Vec3 Normalized() const {
        float l = Length();
        return l > 1e-5f ? Vec3{x / l, y / l, z / l} : Vec3{};
    }
};

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr bool operator==(const Color&) const = default;
};

inline float Clamp(float v, float lo, float hi) {
    // NaN fails both comparisons and comes back unchanged.
    return v < lo ? lo : (v > hi ? hi : v);
}
inline float Clamp01(float v) {
    return Clamp(v, 0.f, 1.f);
}
inline float Lerp(float a, float b, float t) {
    // `t` is not clamped, so values outside 0 to 1 extrapolate: Lerp(0, 10, 1.5) is 15.
    return a + (b - a) * t;
}
inline Vec3 Lerp(Vec3 a, Vec3 b, float t) {
    return a + (b - a) * t;
}
inline Color Lerp(Color a, Color b, float t) {
    return {Lerp(a.r, b.r, t), Lerp(a.g, b.g, t), Lerp(a.b, b.b, t), Lerp(a.a, b.a, t)};
}
inline float Dot(Vec2 a, Vec2 b) {
    return a.x * b.x + a.y * b.y;
}
inline Vec3 Cross(Vec3 a, Vec3 b) {
    // The order matters: x cross y is (0, 0, 1), and swapping the two flips the sign.
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
// Moves `from` toward `to` by at most `maxStep`, never past it.
inline Vec2 MoveTowards(Vec2 from, Vec2 to, float maxStep) {
    Vec2 d = to - from;
    float dist = d.Length();
    // Returns `to` itself, so arrival is exact and can be tested with ==: with a step of 3 toward
    // (10, 0), (0, 0) moves to (3, 0) and (8, 0) lands on (10, 0). The zero test prevents a
    // division by zero when `maxStep` is negative.
    if (dist <= maxStep || dist == 0.f) return to;
    return from + d * (maxStep / dist);
}
// Unit vector of a facing of `degrees` about z: 0 degrees faces +y.
inline Vec2 UpFromRotation(float degrees) {
    float r = degrees * kDegToRad;
    // Positive angles turn counter-clockwise, so 90 degrees faces -x. The portable Sin and Cos are
    // used here rather than those of the standard library.
    return {-Sin(r), Cos(r)};
}

}  // namespace engine
