// Draws a shape mesh through a 2D affine map into a draw list: tinted, flashed towards
// white, optionally all additive, and clipped (the list's clip rect and extra half-planes).
#pragma once

#include "platform/render/draw_list.h"
#include "platform/render/shape_mesh.h"

namespace render {

// A 2D affine map from a shape's unit space to viewport pixels.
struct Affine {
    float a = 1, b = 0, c = 0, d = 1;  // linear part: x' = a x + b y + tx, y' = c x + d y + ty
    float tx = 0, ty = 0;
};

void AddMesh(DrawList& list, const ShapeMesh& mesh, const Affine& m, engine::Color tint,
             float flash = 0, bool additive = false, const float (*planes)[3] = nullptr,
             int planeCount = 0);

// The same for pictures much larger than the screen (a scrolling starfield): parts that lie
// wholly outside the list's viewport are skipped.
void AddMeshVisibleParts(DrawList& list, const ShapeMesh& mesh, const Affine& m, engine::Color tint,
                         float flash = 0, bool additive = false);

}  // namespace render
