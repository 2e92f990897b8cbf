#include "platform/render/software_raster.h"

#include <algorithm>
#include <cmath>

namespace render {

namespace {

struct Accum {  // premultiplied colour in 0..1
    float r, g, b, a;
};

}  // namespace

void Rasterize(const DrawList& list, const uint8_t* atlas, int atlasSize,
               std::vector<uint8_t>& rgba, bool opaque) {
    const int w = list.width, h = list.height;
    const Accum clear = opaque ? Accum{list.background.r, list.background.g, list.background.b, 1}
                               : Accum{0, 0, 0, 0};
    std::vector<Accum> px(static_cast<size_t>(std::max(0, w * h)), clear);
    const auto& vs = list.vertices;
    for (size_t t = 0; t + 2 < list.indices.size(); t += 3) {
        const DrawVertex& a = vs[list.indices[t]];
        const DrawVertex& b = vs[list.indices[t + 1]];
        const DrawVertex& c = vs[list.indices[t + 2]];
        float area = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
        if (std::fabs(area) < 1e-8f) continue;
        int x0 = std::max(0, static_cast<int>(std::floor(std::min({a.x, b.x, c.x}))));
        int x1 = std::min(w - 1, static_cast<int>(std::ceil(std::max({a.x, b.x, c.x}))));
        int y0 = std::max(0, static_cast<int>(std::floor(std::min({a.y, b.y, c.y}))));
        int y1 = std::min(h - 1, static_cast<int>(std::ceil(std::max({a.y, b.y, c.y}))));
        float inv = 1.f / area;
        for (int y = y0; y <= y1; ++y) {
            float py = static_cast<float>(y) + 0.5f;
            for (int x = x0; x <= x1; ++x) {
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
