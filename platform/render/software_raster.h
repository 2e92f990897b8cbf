// Draws a draw list into memory on the CPU: the same picture a GPU backend makes. Used to
// paint pictures into the atlas (sprites drawn once, then reused as textured quads), for
// renderers that cannot blend premultiplied colour, for the application icon, and in tests.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/render/draw_list.h"

namespace render {

// Fills `rgba` (list.width x list.height x 4 bytes, rows top to bottom) with the list drawn
// over its background (opaque result), or over nothing (`opaque` false: premultiplied RGBA
// with alpha). `atlas` holds premultiplied RGBA texels, `atlasSize` squared (null: every
// texel reads as opaque white). With a `scale` below 1 the picture is drawn smaller, at
// RasterSize(list.width, scale) x RasterSize(list.height, scale) pixels.
void Rasterize(const DrawList& list, const uint8_t* atlas, int atlasSize,
               std::vector<uint8_t>& rgba, bool opaque = true, float scale = 1);

int RasterSize(int size, float scale);

}  // namespace render
