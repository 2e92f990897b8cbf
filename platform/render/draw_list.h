// The draw list: what one frame puts on the screen, as plain data. It is rebuilt every frame
// from the shown sprites, particles and UI trees and handed to a backend, which draws it in
// one go (textured triangles over the glyph atlas).
//
// Coordinates are pixels of the game viewport, origin top-left, y down. Colours are
// premultiplied by alpha; a vertex whose alpha is 0 but whose colour is not black adds light
// onto what is below (glow). With the blend "source + destination x (1 - source alpha)" both
// ordinary and additive geometry draw in one batch.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/engine/math.h"

namespace render {

struct Rgba8 {
    uint8_t r = 0, g = 0, b = 0, a = 0;
    constexpr bool operator==(const Rgba8&) const = default;
};

// Premultiplies a straight-alpha colour; `additive` keeps the light but drops the coverage.
inline Rgba8 Premultiply(engine::Color c, bool additive) {
    auto to8 = [](float v) {
        v = v < 0 ? 0 : (v > 1 ? 1 : v);
        return static_cast<uint8_t>(v * 255.f + 0.5f);
    };
    float a = c.a < 0 ? 0 : (c.a > 1 ? 1 : c.a);
    return {to8(c.r * a), to8(c.g * a), to8(c.b * a), additive ? uint8_t{0} : to8(a)};
}

struct DrawVertex {
    float x = 0, y = 0;  // viewport pixels, y down
    float u = 0, v = 0;  // atlas coordinates 0..1
    Rgba8 color;
};

// An axis-aligned clip rectangle in viewport pixels (scroll views clip their content).
struct ClipRect {
    float x0 = -1e9f, y0 = -1e9f, x1 = 1e9f, y1 = 1e9f;
    bool unbounded() const { return x0 <= -1e8f && y0 <= -1e8f && x1 >= 1e8f && y1 >= 1e8f; }
    ClipRect Intersect(const ClipRect& o) const {
        return {std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
    }
    bool empty() const { return x1 <= x0 || y1 <= y0; }
};

// Keeps the part of a convex polygon where a*x + b*y + c >= 0, interpolating texture
// coordinates and colours along cut edges. `out` must hold n + 1 vertices; returns its count.
int ClipPolygon(const DrawVertex* in, int n, float a, float b, float c, DrawVertex* out);

class DrawList {
public:
    int width = 0, height = 0;  // viewport pixels
    engine::Color background{0.02f, 0.02f, 0.06f, 1};
    std::vector<DrawVertex> vertices;
    std::vector<uint32_t> indices;
    // Where untextured geometry samples the atlas: a block of opaque white texels.
    float solidU = 0, solidV = 0;

    // Empties the list, keeping its buffers (no allocation once warm).
    void Clear() {
        vertices.clear();
        indices.clear();
        clip_ = ClipRect{};
    }

    uint32_t AddVertex(float x, float y, Rgba8 c) {
        vertices.push_back({x, y, solidU, solidV, c});
        return static_cast<uint32_t>(vertices.size() - 1);
    }
    uint32_t AddVertex(float x, float y, float u, float v, Rgba8 c) {
        vertices.push_back({x, y, u, v, c});
        return static_cast<uint32_t>(vertices.size() - 1);
    }
    void AddTriangle(uint32_t a, uint32_t b, uint32_t c) {
        indices.push_back(a);
        indices.push_back(b);
        indices.push_back(c);
    }

    // Solid rectangle and textured quad (x0,y0 top-left), clipped to the current clip rect.
    void AddRect(float x0, float y0, float x1, float y1, Rgba8 c);
    void AddQuadUV(float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1,
                   Rgba8 c);
    // A triangle given by its corners, clipped to the current clip rect.
    void AddClippedTriangle(const DrawVertex& a, const DrawVertex& b, const DrawVertex& c);

    // A convex polygon (up to 12 corners), fanned into triangles after clipping to the clip
    // rect and to up to two extra half-planes (a, b, c per plane; none when `planes` is 0).
    void AddClippedPolygon(const DrawVertex* corners, int n, const float (*planes)[3] = nullptr,
                           int planeCount = 0);

    // Clipping of what follows (UI only; world geometry is never clipped).
    const ClipRect& clip() const { return clip_; }
    void SetClip(const ClipRect& r) { clip_ = r; }
    bool clipping() const { return !clip_.unbounded(); }

    size_t triangleCount() const { return indices.size() / 3; }

    // Stretches what is in the list to a picture of w x h pixels (a scenario's screen shown
    // in a window of another size).
    void ScaleTo(int w, int h) {
        if (width <= 0 || height <= 0 || w <= 0 || h <= 0) return;
        const float sx = static_cast<float>(w) / static_cast<float>(width);
        const float sy = static_cast<float>(h) / static_cast<float>(height);
        for (auto& v : vertices) {
            v.x *= sx;
            v.y *= sy;
        }
        width = w;
        height = h;
    }

private:
    ClipRect clip_;
};

}  // namespace render
