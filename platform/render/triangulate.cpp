#include "platform/render/triangulate.h"

namespace render {

namespace {

float Cross(engine::Vec2 o, engine::Vec2 a, engine::Vec2 b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// Inside or on the edge of the counter-clockwise triangle abc.
bool InTriangle(engine::Vec2 p, engine::Vec2 a, engine::Vec2 b, engine::Vec2 c) {
    return Cross(a, b, p) >= 0 && Cross(b, c, p) >= 0 && Cross(c, a, p) >= 0;
}

// True when every corner of the counter-clockwise ring turns left.
bool StrictlyConvex(const std::vector<engine::Vec2>& polygon, const std::vector<uint32_t>& ring) {
    size_t n = ring.size();
    for (size_t i = 0; i < n; ++i)
        if (Cross(polygon[ring[i]], polygon[ring[(i + 1) % n]], polygon[ring[(i + 2) % n]]) <=
            1e-9f)
            return false;
    return true;
}

// Corners a < b of the ring and the arc between them: the triangle on the arc's middle corner,
// then each half. Triangles come out about as wide as they are long, so a large disc has few
// long thin ones: a rasteriser pays for every pixel block an edge passes through.
void Balanced(const std::vector<uint32_t>& ring, size_t a, size_t b,
              std::vector<uint32_t>& triangles) {
    if (b - a < 2) return;
    size_t m = (a + b) / 2;
    triangles.push_back(ring[a]);
    triangles.push_back(ring[m]);
    triangles.push_back(ring[b % ring.size()]);
    Balanced(ring, a, m, triangles);
    Balanced(ring, m, b, triangles);
}

}  // namespace

float SignedArea2(const std::vector<engine::Vec2>& polygon) {
    float area = 0;
    size_t n = polygon.size();
    for (size_t i = 0; i < n; ++i) {
        const engine::Vec2& p = polygon[i];
        const engine::Vec2& q = polygon[(i + 1) % n];
        area += p.x * q.y - q.x * p.y;
    }
    return area;
}

void Triangulate(const std::vector<engine::Vec2>& polygon, std::vector<uint32_t>& triangles) {
    size_t n = polygon.size();
    if (n < 3) return;
    // Work on a counter-clockwise ring of indices.
    std::vector<uint32_t> ring(n);
    bool ccw = SignedArea2(polygon) >= 0;
    for (size_t i = 0; i < n; ++i) ring[i] = static_cast<uint32_t>(ccw ? i : n - 1 - i);
    // Convex (circles, boxes): a middle triangle and balanced halves instead of a fan.
    if (n > 4 && StrictlyConvex(polygon, ring)) {
        size_t third = n / 3, twoThirds = 2 * n / 3;
        triangles.push_back(ring[0]);
        triangles.push_back(ring[third]);
        triangles.push_back(ring[twoThirds]);
        Balanced(ring, 0, third, triangles);
        Balanced(ring, third, twoThirds, triangles);
        Balanced(ring, twoThirds, n, triangles);
        return;
    }

    auto isEar = [&](size_t i) {
        size_t m = ring.size();
        engine::Vec2 a = polygon[ring[(i + m - 1) % m]];
        engine::Vec2 b = polygon[ring[i]];
        engine::Vec2 c = polygon[ring[(i + 1) % m]];
        if (Cross(a, b, c) <= 1e-9f) return false;  // reflex or flat corner
        for (size_t j = 0; j < m; ++j) {
            if (j == i || j == (i + m - 1) % m || j == (i + 1) % m) continue;
            engine::Vec2 p = polygon[ring[j]];
            if (p == a || p == b || p == c) continue;  // a repeated corner touches, not blocks
            if (InTriangle(p, a, b, c)) return false;
        }
        return true;
    };

    size_t guard = 0;
    size_t i = 0;
    while (ring.size() > 3) {
        size_t m = ring.size();
        engine::Vec2 a = polygon[ring[(i + m - 1) % m]];
        engine::Vec2 b = polygon[ring[i % m]];
        engine::Vec2 c = polygon[ring[(i + 1) % m]];
        // Drop flat corners (collinear or repeated): they add no area.
        if (std::fabs(Cross(a, b, c)) <= 1e-9f) {
            ring.erase(ring.begin() + static_cast<std::ptrdiff_t>(i % m));
            guard = 0;
            continue;
        }
        if (isEar(i % m)) {
            triangles.push_back(ring[(i + m - 1) % m]);
            triangles.push_back(ring[i % m]);
            triangles.push_back(ring[(i + 1) % m]);
            ring.erase(ring.begin() + static_cast<std::ptrdiff_t>(i % m));
            guard = 0;
            continue;
        }
        i = (i + 1) % m;
        if (++guard > m) {
            // No ear left: the polygon crosses itself. Cover the rest with a fan.
            for (size_t k = 1; k + 1 < ring.size(); ++k) {
                triangles.push_back(ring[0]);
                triangles.push_back(ring[k]);
                triangles.push_back(ring[k + 1]);
            }
            return;
        }
    }
    if (ring.size() == 3 && Cross(polygon[ring[0]], polygon[ring[1]], polygon[ring[2]]) > 0) {
        triangles.push_back(ring[0]);
        triangles.push_back(ring[1]);
        triangles.push_back(ring[2]);
    }
}

}  // namespace render
