#include "platform/render/software_raster.h"

#include <algorithm>
#include <cmath>

namespace render {

namespace {

struct Accum {  // premultiplied colour in 0..1
    float r, g, b, a;
};

constexpr size_t kFramePixels = 200'000;

// The pixel columns [x0, x1] of row centre `py` that may lie inside the triangle: where each
// edge function, linear along the row, can be >= 0 (a pixel of margin; pixels are still tested).
void RowSpan(const DrawVertex& a, const DrawVertex& b, const DrawVertex& c, float py, float inv,
             int& x0, int& x1) {
    float lo = static_cast<float>(x0) - 1, hi = static_cast<float>(x1) + 1;
    // w = ((q.x - x) * (r.y - py) - (q.y - py) * (r.x - x)) * inv, for the edges (q, r).
    auto clip = [&](const DrawVertex& q, const DrawVertex& r) {
        float slope = ((py - r.y) + (q.y - py)) * inv;            // d w / d x
        float at0 = (q.x * (r.y - py) - (q.y - py) * r.x) * inv;  // w at x = 0
        if (std::fabs(slope) < 1e-12f) return;  // level along the row: the pixels decide
        float root = -at0 / slope;
        if (slope > 0)
            lo = std::max(lo, root - 0.5f - 1);
        else
            hi = std::min(hi, root - 0.5f + 1);
    };
    clip(b, c);
    clip(c, a);
    clip(a, b);
    // An edge all but level along the row puts its crossing far outside the picture: the
    // span is held to the row's own before it becomes pixels (an int cannot hold it).
    const float from = std::min(lo, static_cast<float>(x1) + 1);
    const float to = std::max(hi, static_cast<float>(x0) - 1);
    x0 = std::max(x0, static_cast<int>(std::floor(from)));
    x1 = std::min(x1, static_cast<int>(std::ceil(to)));
}

}  // namespace

int RasterSize(int size, float scale) {
    if (size <= 0) return 0;
    return scale >= 1 ? size : std::max(1, static_cast<int>(std::lround(size * scale)));
}

void Rasterize(const DrawList& list, const uint8_t* atlas, int atlasSize,
               std::vector<uint8_t>& rgba, bool opaque, float scale) {
    const int w = RasterSize(list.width, scale), h = RasterSize(list.height, scale);
    const float kx = list.width > 0 ? static_cast<float>(w) / static_cast<float>(list.width) : 1;
    const float ky = list.height > 0 ? static_cast<float>(h) / static_cast<float>(list.height) : 1;
    const Accum clear = opaque ? Accum{list.background.r, list.background.g, list.background.b, 1}
                               : Accum{0, 0, 0, 0};
    // Whole frames (the CPU fallback draws one every frame) keep their buffer between calls:
    // a window's worth of colour is megabytes. Small pictures use one of their own.
    static thread_local std::vector<Accum> frameBuffer;
    std::vector<Accum> pictureBuffer;
    const size_t count = static_cast<size_t>(std::max(0, w * h));
    std::vector<Accum>& px = count >= kFramePixels ? frameBuffer : pictureBuffer;
    px.assign(count, clear);
    const auto& vs = list.vertices;
    auto at = [&](uint32_t i) {
        DrawVertex v = vs[i];
        v.x *= kx;
        v.y *= ky;
        return v;
    };
    for (size_t t = 0; t + 2 < list.indices.size(); t += 3) {
        const DrawVertex a = at(list.indices[t]);
        const DrawVertex b = at(list.indices[t + 1]);
        const DrawVertex c = at(list.indices[t + 2]);
        float area = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
        if (std::fabs(area) < 1e-8f) continue;
        int x0 = std::max(0, static_cast<int>(std::floor(std::min({a.x, b.x, c.x}))));
        int x1 = std::min(w - 1, static_cast<int>(std::ceil(std::max({a.x, b.x, c.x}))));
        int y0 = std::max(0, static_cast<int>(std::floor(std::min({a.y, b.y, c.y}))));
        int y1 = std::min(h - 1, static_cast<int>(std::ceil(std::max({a.y, b.y, c.y}))));
        float inv = 1.f / area;
        for (int y = y0; y <= y1; ++y) {
            float py = static_cast<float>(y) + 0.5f;
            int sx0 = x0, sx1 = x1;
            RowSpan(a, b, c, py, inv, sx0, sx1);
            for (int x = sx0; x <= sx1; ++x) {
                float pxf = static_cast<float>(x) + 0.5f;
                // Barycentric weights by edge functions (centres exactly on a shared edge
                // are drawn by both triangles: good enough for icons and fallbacks).
                float w0 = ((b.x - pxf) * (c.y - py) - (b.y - py) * (c.x - pxf)) * inv;
                float w1 = ((c.x - pxf) * (a.y - py) - (c.y - py) * (a.x - pxf)) * inv;
                float w2 = 1.f - w0 - w1;
                if (w0 < 0 || w1 < 0 || w2 < 0) continue;
                auto mix = [&](uint8_t ca, uint8_t cb, uint8_t cc) {
                    return (w0 * ca + w1 * cb + w2 * cc) / 255.f;
                };
                float tr = 1, tg = 1, tb = 1, ta = 1;
                if (atlas) {
                    float u = w0 * a.u + w1 * b.u + w2 * c.u;
                    float v = w0 * a.v + w1 * b.v + w2 * c.v;
                    int tx = std::clamp(static_cast<int>(u * atlasSize), 0, atlasSize - 1);
                    int ty = std::clamp(static_cast<int>(v * atlasSize), 0, atlasSize - 1);
                    const uint8_t* t = atlas + (static_cast<size_t>(ty) * atlasSize + tx) * 4;
                    tr = t[0] / 255.f, tg = t[1] / 255.f, tb = t[2] / 255.f, ta = t[3] / 255.f;
                }
                float sr = mix(a.color.r, b.color.r, c.color.r) * tr;
                float sg = mix(a.color.g, b.color.g, c.color.g) * tg;
                float sb = mix(a.color.b, b.color.b, c.color.b) * tb;
                float sa = mix(a.color.a, b.color.a, c.color.a) * ta;
                Accum& d = px[static_cast<size_t>(y) * w + x];
                d.r = std::min(1.f, sr + d.r * (1 - sa));
                d.g = std::min(1.f, sg + d.g * (1 - sa));
                d.b = std::min(1.f, sb + d.b * (1 - sa));
                d.a = std::min(1.f, sa + d.a * (1 - sa));
            }
        }
    }
    rgba.resize(px.size() * 4);
    for (size_t i = 0; i < px.size(); ++i) {
        rgba[i * 4 + 0] = static_cast<uint8_t>(px[i].r * 255.f + 0.5f);
        rgba[i * 4 + 1] = static_cast<uint8_t>(px[i].g * 255.f + 0.5f);
        rgba[i * 4 + 2] = static_cast<uint8_t>(px[i].b * 255.f + 0.5f);
        rgba[i * 4 + 3] = static_cast<uint8_t>(px[i].a * 255.f + 0.5f);
    }
}

}  // namespace render
