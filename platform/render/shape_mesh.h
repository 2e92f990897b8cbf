// A shape of the library turned into triangles once, in the shape's own unit space. Edge
// vertices carry a fringe offset in screen pixels, so that every edge gets a one-pixel soft
// border at any size: the drawn position is transform(pos) + fringe, turned with the sprite.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/engine/math.h"
#include "platform/render/shapes.h"

namespace render {

struct MeshVertex {
    engine::Vec2 pos;     // unit space of the shape
    engine::Vec2 fringe;  // screen pixels, in the shape's axes (y up)
    engine::Color color;  // straight alpha
    bool additive = false;
};

// One part's share of a mesh: its own vertices and the triangles among them, and a circle
// around it (so that parts off screen can be skipped in huge pictures).
struct MeshPart {
    uint32_t firstVertex = 0, vertexCount = 0, firstIndex = 0, indexCount = 0;
    engine::Vec2 center;
    float radius = 0;
};

struct ShapeMesh {
    std::vector<MeshVertex> vertices;
    std::vector<uint32_t> indices;
    std::vector<MeshPart> parts;
    float radius = 0;       // farthest vertex from the origin, unit space
    engine::Vec2 min, max;  // bounds of the vertices, unit space
};

// Levels of detail: curves get fewer segments for pictures that are small on screen.
constexpr int kDetailLevels = 3;
// The level for a picture whose unit square spans `pixels` on screen.
inline int DetailForPixels(float pixels) {
    return pixels >= 110 ? 0 : (pixels >= 36 ? 1 : 2);
}

ShapeMesh Tessellate(const Shape& shape, int detail = 0);

}  // namespace render
