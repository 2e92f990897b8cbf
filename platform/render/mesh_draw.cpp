#include "platform/render/mesh_draw.h"

#include <algorithm>
#include <cmath>

namespace render {

namespace {

// Appends vertices [first, first + count) of the mesh, transformed, tinted and flashed.
void AppendVertices(DrawList& list, const ShapeMesh& mesh, uint32_t first, uint32_t count,
                    const Affine& m, engine::Color tint, float flash, bool additive) {
    // Normals turn with the inverse transpose, so soft edges stay one pixel wide when a
    // picture is stretched.
    float det = m.a * m.d - m.b * m.c;
    float n00 = m.d / det, n01 = -m.c / det, n10 = -m.b / det, n11 = m.a / det;
    for (uint32_t i = first; i < first + count; ++i) {
        const MeshVertex& v = mesh.vertices[i];
        float x = m.a * v.pos.x + m.b * v.pos.y + m.tx;
        float y = m.c * v.pos.x + m.d * v.pos.y + m.ty;
        if (v.fringe.x != 0 || v.fringe.y != 0) {
            float fx = n00 * v.fringe.x + n01 * v.fringe.y;
            float fy = n10 * v.fringe.x + n11 * v.fringe.y;
            float len2 = fx * fx + fy * fy;
            if (len2 > 1e-20f) {
                float k = std::sqrt((v.fringe.x * v.fringe.x + v.fringe.y * v.fringe.y) / len2);
                x += fx * k;
                y += fy * k;
            }
        }
        engine::Color c{v.color.r * tint.r, v.color.g * tint.g, v.color.b * tint.b,
                        v.color.a * tint.a};
        if (flash > 0) {
            c.r += (1 - c.r) * flash;
            c.g += (1 - c.g) * flash;
            c.b += (1 - c.b) * flash;
        }
        list.vertices.push_back(
            {x, y, list.solidU, list.solidV, Premultiply(c, additive || v.additive)});
    }
}

}  // namespace

void AddMeshVisibleParts(DrawList& list, const ShapeMesh& mesh, const Affine& m, engine::Color tint,
                         float flash, bool additive) {
    if (std::fabs(m.a * m.d - m.b * m.c) < 1e-12f) return;
    // A unit of the shape spans at most this many pixels in any direction.
    float stretch = std::max(std::sqrt(m.a * m.a + m.c * m.c), std::sqrt(m.b * m.b + m.d * m.d));
    const float w = static_cast<float>(list.width), h = static_cast<float>(list.height);
    for (const MeshPart& part : mesh.parts) {
        float cx = m.a * part.center.x + m.b * part.center.y + m.tx;
        float cy = m.c * part.center.x + m.d * part.center.y + m.ty;
        float r = part.radius * stretch + 2;
        if (cx + r < 0 || cx - r > w || cy + r < 0 || cy - r > h) continue;
        auto base = static_cast<uint32_t>(list.vertices.size());
        AppendVertices(list, mesh, part.firstVertex, part.vertexCount, m, tint, flash, additive);
        for (uint32_t i = part.firstIndex; i < part.firstIndex + part.indexCount; ++i)
            list.indices.push_back(base + mesh.indices[i] - part.firstVertex);
    }
}

void AddMesh(DrawList& list, const ShapeMesh& mesh, const Affine& m, engine::Color tint,
             float flash, bool additive, const float (*planes)[3], int planeCount) {
    if (std::fabs(m.a * m.d - m.b * m.c) < 1e-12f) return;
    const bool clipped = planeCount > 0 || list.clipping();
    auto base = static_cast<uint32_t>(list.vertices.size());
    AppendVertices(list, mesh, 0, static_cast<uint32_t>(mesh.vertices.size()), m, tint, flash,
                   additive);
    if (!clipped) {
        for (uint32_t i : mesh.indices) list.indices.push_back(base + i);
        return;
    }
    // Clipped: each triangle is cut on its own. The transformed corners are read back from
    // the end of the list, and the list is then shortened to the clipped result.
    const size_t firstOut = list.vertices.size();
    for (size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
        DrawVertex tri[3] = {list.vertices[base + mesh.indices[t]],
                             list.vertices[base + mesh.indices[t + 1]],
                             list.vertices[base + mesh.indices[t + 2]]};
        list.AddClippedPolygon(tri, 3, planes, planeCount);
    }
    // Move the clipped triangles down over the unclipped corners.
    size_t produced = list.vertices.size() - firstOut;
    for (size_t i = 0; i < produced; ++i) list.vertices[base + i] = list.vertices[firstOut + i];
    list.vertices.resize(base + produced);
    // Indices of this mesh's clipped triangles are the last ones and all point at or past
    // firstOut; earlier ones point below base.
    const auto shift = static_cast<uint32_t>(firstOut - base);
    for (size_t i = list.indices.size(); i-- > 0 && list.indices[i] >= firstOut;)
        list.indices[i] -= shift;
}

}  // namespace render
