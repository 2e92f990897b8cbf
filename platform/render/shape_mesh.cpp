#include "platform/render/shape_mesh.h"

#include <algorithm>
#include <cmath>

#include "platform/render/triangulate.h"

namespace render {

namespace {

using engine::Color;
using engine::Vec2;

constexpr float kFringe = 0.5f;    // pixels each side of an edge
constexpr float kMaxMiter = 2.5f;  // sharp corners: the fringe does not spike out
constexpr float kTwoPi = 6.2831853f;

Vec2 Perp(Vec2 d) {  // right-hand normal of a direction (outward for counter-clockwise rings)
    return {d.y, -d.x};
}

Color Transparent(Color c) {
    return {c.r, c.g, c.b, 0};
}

// Additive light this faint (a few levels of 255 at most: a nebula's discs) needs no soft
// edge; the edge pixels would differ by a level or two. Their borders are a third of the
// cost of drawing such discs on a software rasteriser.
constexpr float kFaintLight = 0.05f;
bool Faint(const ShapePart& part) {
    return part.additive &&
           part.color.a * std::max({part.color.r, part.color.g, part.color.b}) <= kFaintLight;
}

// Segments that keep a circle within a quarter pixel of round when the unit square spans
// the typical size of its detail level on screen.
int CircleSegments(float radius, int detail) {
    static const float kPixels[kDetailLevels] = {200, 64, 20};
    float px = std::max(0.f, radius) * kPixels[std::clamp(detail, 0, kDetailLevels - 1)];
    int n = static_cast<int>(std::lround(3.14159f * std::sqrt(2 * px)));
    return std::clamp(n, 6, 48);
}

std::vector<Vec2> CirclePoints(Vec2 center, float radius, int segments) {
    std::vector<Vec2> pts(static_cast<size_t>(segments));
    for (int i = 0; i < segments; ++i) {
        float a = kTwoPi * static_cast<float>(i) / static_cast<float>(segments);
        pts[static_cast<size_t>(i)] = {center.x + std::cos(a) * radius,
                                       center.y + std::sin(a) * radius};
    }
    return pts;
}

// Corners without repeats (consecutive, and the last equal to the first).
std::vector<Vec2> Cleaned(const std::vector<Vec2>& pts, bool closed) {
    std::vector<Vec2> out;
    out.reserve(pts.size());
    for (Vec2 p : pts)
        if (out.empty() || (p - out.back()).Length() > 1e-6f) out.push_back(p);
    if (closed && out.size() > 1 && (out.front() - out.back()).Length() <= 1e-6f) out.pop_back();
    return out;
}

// Miter directions of a ring or strip: unit normals of the neighbouring edges averaged and
// lengthened so that offset edges stay parallel, within kMaxMiter.
std::vector<Vec2> Miters(const std::vector<Vec2>& pts, bool closed) {
    size_t n = pts.size();
    std::vector<Vec2> out(n);
    for (size_t i = 0; i < n; ++i) {
        bool hasPrev = closed || i > 0, hasNext = closed || i + 1 < n;
        Vec2 nPrev, nNext;
        if (hasPrev) nPrev = Perp((pts[i] - pts[(i + n - 1) % n]).Normalized());
        if (hasNext) nNext = Perp((pts[(i + 1) % n] - pts[i]).Normalized());
        if (!hasPrev) nPrev = nNext;
        if (!hasNext) nNext = nPrev;
        Vec2 avg = (nPrev + nNext).Normalized();
        if (avg == Vec2{}) avg = nNext;
        float cosHalf = engine::Dot(avg, nNext);
        float len = cosHalf > 1.f / kMaxMiter ? 1.f / cosHalf : kMaxMiter;
        out[i] = avg * len;
    }
    return out;
}

class Builder {
public:
    Builder(ShapeMesh& m, int detail) : mesh_(m), detail_(detail) {}

    uint32_t Vertex(Vec2 pos, Vec2 fringe, Color c, bool additive) {
        mesh_.vertices.push_back({pos, fringe, c, additive});
        return static_cast<uint32_t>(mesh_.vertices.size() - 1);
    }
    void Tri(uint32_t a, uint32_t b, uint32_t c) {
        mesh_.indices.push_back(a);
        mesh_.indices.push_back(b);
        mesh_.indices.push_back(c);
    }
    void Quad(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
        Tri(a, b, c);
        Tri(a, c, d);
    }

    // A filled simple polygon with a soft outer fringe (or, `soft` false, with a plain edge).
    void FilledPolygon(std::vector<Vec2> pts, Color c, bool additive, bool soft = true) {
        pts = Cleaned(pts, true);
        if (pts.size() < 3) return;
        if (SignedArea2(pts) < 0) std::reverse(pts.begin(), pts.end());
        std::vector<Vec2> miter = Miters(pts, true);
        auto first = static_cast<uint32_t>(mesh_.vertices.size());
        size_t n = pts.size();
        for (size_t i = 0; i < n; ++i)
            Vertex(pts[i], soft ? miter[i] * -kFringe : Vec2{}, c, additive);
        std::vector<uint32_t> tris;
        Triangulate(pts, tris);
        for (size_t t = 0; t < tris.size(); t += 3)
            Tri(first + tris[t], first + tris[t + 1], first + tris[t + 2]);
        if (!soft) return;
        for (size_t i = 0; i < n; ++i) Vertex(pts[i], miter[i] * kFringe, Transparent(c), additive);
        for (size_t i = 0; i < n; ++i) {
            auto a = static_cast<uint32_t>(i), b = static_cast<uint32_t>((i + 1) % n);
            auto nn = static_cast<uint32_t>(n);
            Quad(first + a, first + nn + a, first + nn + b, first + b);
        }
    }

    // A stroke of `width` along a polyline (closed: a loop), soft on both sides.
    void Stroke(std::vector<Vec2> pts, bool closed, float width, Color c, bool additive) {
        pts = Cleaned(pts, closed);
        if (pts.size() < 2 || width <= 0) return;
        if (closed && SignedArea2(pts) < 0) std::reverse(pts.begin(), pts.end());
        std::vector<Vec2> miter = Miters(pts, closed);
        size_t n = pts.size();
        float half = width * 0.5f;
        auto first = static_cast<uint32_t>(mesh_.vertices.size());
        // Per corner: outer edge, inner edge, outer fringe, inner fringe.
        for (size_t i = 0; i < n; ++i) {
            Vec2 m = miter[i];
            Vertex(pts[i] + m * half, m * -kFringe, c, additive);
            Vertex(pts[i] - m * half, m * kFringe, c, additive);
            Vertex(pts[i] + m * half, m * kFringe, Transparent(c), additive);
            Vertex(pts[i] - m * half, m * -kFringe, Transparent(c), additive);
        }
        size_t segments = closed ? n : n - 1;
        for (size_t i = 0; i < segments; ++i) {
            uint32_t a = first + static_cast<uint32_t>(4 * i);
            uint32_t b = first + static_cast<uint32_t>(4 * ((i + 1) % n));
            Quad(a, a + 1, b + 1, b);          // body
            Quad(a + 2, a, b, b + 2);          // outer fringe
            Quad(a + 1, a + 3, b + 3, b + 1);  // inner fringe
        }
    }

    // A disc fading from `c` at the centre to nothing at the rim.
    void Glow(Vec2 center, float radius, Color c, bool additive) {
        if (radius <= 0) return;
        // A soft rim hides corners: half the segments of a circle do.
        int segments = std::max(8, CircleSegments(radius, detail_) / 2);
        uint32_t mid = Vertex(center, {}, c, additive);
        if (detail_ >= kDetailLevels - 1) {  // small on screen: one fade, centre to rim
            auto first = static_cast<uint32_t>(mesh_.vertices.size());
            for (Vec2 p : CirclePoints(center, radius * 0.8f, segments))
                Vertex(p, {}, Transparent(c), additive);
            auto s = static_cast<uint32_t>(segments);
            for (uint32_t i = 0; i < s; ++i) Tri(mid, first + i, first + (i + 1) % s);
            return;
        }
        // A ring at 40% keeps most of the light near the middle (soft, not a flat cone).
        Color inner{c.r, c.g, c.b, c.a * 0.45f};
        std::vector<Vec2> ring1 = CirclePoints(center, radius * 0.4f, segments);
        std::vector<Vec2> ring2 = CirclePoints(center, radius, segments);
        auto first = static_cast<uint32_t>(mesh_.vertices.size());
        for (Vec2 p : ring1) Vertex(p, {}, inner, additive);
        for (Vec2 p : ring2) Vertex(p, {}, Transparent(c), additive);
        auto s = static_cast<uint32_t>(segments);
        for (uint32_t i = 0; i < s; ++i) {
            uint32_t j = (i + 1) % s;
            Tri(mid, first + i, first + j);
            Quad(first + i, first + s + i, first + s + j, first + j);
        }
    }

    int Segments(float radius) const { return CircleSegments(radius, detail_); }

private:
    ShapeMesh& mesh_;
    int detail_;
};

}  // namespace

ShapeMesh Tessellate(const Shape& shape, int detail) {
    ShapeMesh mesh;
    Builder b(mesh, std::clamp(detail, 0, kDetailLevels - 1));
    for (const ShapePart& part : shape.parts) {
        MeshPart range;
        range.firstVertex = static_cast<uint32_t>(mesh.vertices.size());
        range.firstIndex = static_cast<uint32_t>(mesh.indices.size());
        switch (part.kind) {
            case ShapePart::Kind::Polygon:
                b.FilledPolygon(part.points, part.color, part.additive, !Faint(part));
                break;
            case ShapePart::Kind::Circle:
                b.FilledPolygon(CirclePoints(part.center, part.radius, b.Segments(part.radius)),
                                part.color, part.additive, !Faint(part));
                break;
            case ShapePart::Kind::Ring:
                b.Stroke(CirclePoints(part.center, part.radius, b.Segments(part.radius)), true,
                         part.width, part.color, part.additive);
                break;
            case ShapePart::Kind::Line:
                b.Stroke(part.points, false, part.width, part.color, part.additive);
                break;
            case ShapePart::Kind::Glow:
                b.Glow(part.center, part.radius, part.color, part.additive);
                break;
        }
        range.vertexCount = static_cast<uint32_t>(mesh.vertices.size()) - range.firstVertex;
        range.indexCount = static_cast<uint32_t>(mesh.indices.size()) - range.firstIndex;
        if (range.vertexCount == 0) continue;
        Vec2 lo = mesh.vertices[range.firstVertex].pos, hi = lo;
        for (uint32_t i = range.firstVertex; i < range.firstVertex + range.vertexCount; ++i) {
            Vec2 p = mesh.vertices[i].pos;
            lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
            hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
        }
        range.center = (lo + hi) * 0.5f;
        range.radius = (hi - lo).Length() * 0.5f;
        mesh.parts.push_back(range);
    }
    if (!mesh.vertices.empty()) mesh.min = mesh.max = mesh.vertices.front().pos;
    for (const MeshVertex& v : mesh.vertices) {
        mesh.radius = std::max(mesh.radius, v.pos.Length());
        mesh.min = {std::min(mesh.min.x, v.pos.x), std::min(mesh.min.y, v.pos.y)};
        mesh.max = {std::max(mesh.max.x, v.pos.x), std::max(mesh.max.y, v.pos.y)};
    }
    return mesh;
}

}  // namespace render
