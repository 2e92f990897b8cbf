// Ear clipping: splits a simple polygon (any winding, convex or not) into triangles.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/engine/math.h"

namespace render {

// Twice the signed area: positive for counter-clockwise corners (y up).
float SignedArea2(const std::vector<engine::Vec2>& polygon);

// Appends triangles as triples of corner indices, each counter-clockwise (y up). Repeated and
// collinear corners are tolerated; a polygon that crosses itself still gets covered (the rest
// is fanned once no ear is left). Fewer than three corners give nothing.
void Triangulate(const std::vector<engine::Vec2>& polygon, std::vector<uint32_t>& triangles);

}  // namespace render
