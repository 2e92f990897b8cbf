/*
 * Clips geometry on the CPU and appends the result as indexed triangles. Polygons are cut by one
 * half-plane after another and then fanned, while axis-aligned quads take a cheaper path that
 * shrinks the rectangle and its texture range. Geometry that is clipped away adds no vertices or
 * indices.
 */
#include "platform/render/draw_list.h"

namespace render {

namespace {

// A cut adds at most one corner to a convex polygon, so 12 corners, two extra planes and four clip
// sides give at most 18.
constexpr int kMaxPolygon = 20;  // corners after clipping a 12-gon by six planes stays below

DrawVertex LerpVertex(const DrawVertex& p, const DrawVertex& q, float t) {
    auto mix = [t](uint8_t a, uint8_t b) {
        return static_cast<uint8_t>(static_cast<float>(a) + (static_cast<float>(b) - a) * t + 0.5f);
    };
    return {p.x + (q.x - p.x) * t,
            p.y + (q.y - p.y) * t,
            p.u + (q.u - p.u) * t,
            p.v + (q.v - p.v) * t,
            {mix(p.color.r, q.color.r), mix(p.color.g, q.color.g), mix(p.color.b, q.color.b),
             mix(p.color.a, q.color.a)}};
}

}  // namespace

int ClipPolygon(const DrawVertex* in, int n, float a, float b, float c, DrawVertex* out) {
    int m = 0;
    for (int i = 0; i < n; ++i) {
        const DrawVertex& p = in[i];
        const DrawVertex& q = in[(i + 1) % n];
        float dp = a * p.x + b * p.y + c;
        float dq = a * q.x + b * q.y + c;
        if (dp >= 0) out[m++] = p;
        // The edge crosses the line, so dp and dq differ and the division is sound: dp = 3, dq =
        // -1 puts the new corner at t = 0.75.
        if ((dp >= 0) != (dq >= 0)) out[m++] = LerpVertex(p, q, dp / (dp - dq));
    }
    return m;
}

void DrawList::AddClippedPolygon(const DrawVertex* corners, int n, const float (*planes)[3],
                                 int planeCount) {
    if (n < 3 || n > 12) return;
    DrawVertex bufA[kMaxPolygon], bufB[kMaxPolygon];
    DrawVertex* cur = bufA;
    DrawVertex* next = bufB;
    for (int i = 0; i < n; ++i) cur[i] = corners[i];
    int count = n;
    auto cut = [&](float a, float b, float c) {
        if (count < 3) return;
        // A cut cannot be done in place, because output may overtake input; the two buffers swap
        // roles after it.
        count = ClipPolygon(cur, count, a, b, c, next);
        std::swap(cur, next);
    };
    for (int p = 0; p < planeCount; ++p) cut(planes[p][0], planes[p][1], planes[p][2]);
    if (clipping()) {
        // The clip sides as half-planes: this one keeps x - x0 >= 0, the next x1 - x >= 0.
        cut(1, 0, -clip_.x0);
        cut(-1, 0, clip_.x1);
        cut(0, 1, -clip_.y0);
        cut(0, -1, clip_.y1);
    }
    if (count < 3) return;
    auto base = static_cast<uint32_t>(vertices.size());
    for (int i = 0; i < count; ++i) vertices.push_back(cur[i]);
    // Fans around corner 0, which is valid because the polygon is convex: five corners give 0-1-2,
    // 0-2-3 and 0-3-4.
    for (int i = 1; i + 1 < count; ++i)
        AddTriangle(base, base + static_cast<uint32_t>(i), base + static_cast<uint32_t>(i + 1));
}

void DrawList::AddClippedTriangle(const DrawVertex& a, const DrawVertex& b, const DrawVertex& c) {
    DrawVertex tri[3] = {a, b, c};
    AddClippedPolygon(tri, 3);
}

void DrawList::AddRect(float x0, float y0, float x1, float y1, Rgba8 c) {
    AddQuadUV(x0, y0, x1, y1, solidU, solidV, solidU, solidV, c);
}

void DrawList::AddQuadUV(float x0, float y0, float x1, float y1, float u0, float v0, float u1,
                         float v1, Rgba8 c) {
    if (clipping()) {
        // Axis-aligned: clip by shrinking, with the texture coordinates following.
        float cx0 = std::max(x0, clip_.x0), cy0 = std::max(y0, clip_.y0);
        float cx1 = std::min(x1, clip_.x1), cy1 = std::min(y1, clip_.y1);
        if (cx1 <= cx0 || cy1 <= cy0) return;
        float w = x1 - x0, h = y1 - y0;
        if (w > 0 && h > 0) {
            // Cutting the left quarter off a 100 pixel wide quad with u from 0 to 1 makes nu0
            // 0.25. Both ends go to temporaries first, since the second formula still needs the
            // old u0.
            float nu0 = u0 + (u1 - u0) * (cx0 - x0) / w, nu1 = u0 + (u1 - u0) * (cx1 - x0) / w;
            float nv0 = v0 + (v1 - v0) * (cy0 - y0) / h, nv1 = v0 + (v1 - v0) * (cy1 - y0) / h;
            u0 = nu0, u1 = nu1, v0 = nv0, v1 = nv1;
        }
        x0 = cx0, y0 = cy0, x1 = cx1, y1 = cy1;
    }
    if (x1 <= x0 || y1 <= y0) return;
    uint32_t i0 = AddVertex(x0, y0, u0, v0, c);
    uint32_t i1 = AddVertex(x1, y0, u1, v0, c);
    uint32_t i2 = AddVertex(x1, y1, u1, v1, c);
    uint32_t i3 = AddVertex(x0, y1, u0, v1, c);
    AddTriangle(i0, i1, i2);
    AddTriangle(i0, i2, i3);
}

}  // namespace render
