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

struct ShapeMesh {
    std::vector<MeshVertex> vertices;
    std::vector<uint32_t> indices;
    float radius = 0;  // farthest vertex from the origin, unit space
};

ShapeMesh Tessellate(const Shape& shape);

}  // namespace render
