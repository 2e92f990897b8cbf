/*
 * Draws a square application icon with the software rasterizer and writes it as a PNG file. Two
 * lists of the same size are rasterized: the picture itself, then a mask with the same rounded
 * tile. The mask's pixels become the picture's alpha. Positions and scales are fractions of the
 * size, so the design is the same at every size.
 */
#include <cmath>

#include "platform/backend/sdl/png_file.h"
#include "platform/backend/sdl/sdl_app.h"
#include "platform/render/mesh_draw.h"
#include "platform/render/shapes.h"
#include "platform/render/software_raster.h"
#include "platform/ui/canvas_drawer.h"

namespace sdl {

bool WriteIcon(const std::string& file, int size) {
    if (size < 16 || size > 1024) return false;
    render::DrawList list;
    list.width = list.height = size;
    list.background = {0, 0, 0, 0};
    const float s = static_cast<float>(size);
    // A deep-space tile with a few stars, then the game's emblem over a soft glow.
    ui::AddRoundedRect(list, s * 0.03f, s * 0.03f, s * 0.97f, s * 0.97f, s * 0.2f,
                       render::Premultiply({0.04f, 0.05f, 0.16f, 1}, false));
    // Without this mesh the stars and the glow are skipped, and the icon is still written.
    const render::ShapeMesh* dot = render::Shapes::Mesh("glow", 1);
    // Each row is x, y and scale as fractions of the size: at size 100 the first star is centred
    // at (20, 22) with scale 5.
    const float stars[][3] = {{0.2f, 0.22f, 0.05f}, {0.78f, 0.17f, 0.04f}, {0.86f, 0.62f, 0.05f},
                              {0.15f, 0.7f, 0.04f}, {0.63f, 0.86f, 0.03f}, {0.33f, 0.45f, 0.03f}};
    for (const auto& st : stars)
        if (dot)
            render::AddMesh(list, *dot, {st[2] * s, 0, 0, -st[2] * s, st[0] * s, st[1] * s},
                            {0.8f, 0.9f, 1, 1});
    if (dot)
        render::AddMesh(list, *dot, {s * 0.8f, 0, 0, -s * 0.8f, s * 0.5f, s * 0.55f},
                        {0.2f, 0.6f, 1, 0.55f});
    const render::ShapeMesh* emblem = render::Shapes::Mesh("AppIcon");
    if (emblem) {
        render::AddMesh(list, *emblem, {s * 0.72f, 0, 0, -s * 0.72f, s * 0.5f, s * 0.52f},
                        {1, 1, 1, 1});
    } else {
        // No emblem from the game: a plain arrow of a ship.
        render::Shape arrow;
        // Shapes have y pointing up while the list has it pointing down, hence the negative y
        // scale when the mesh is added. At size 100 the tip at 0.45 lands at 50 - 70 * 0.45 =
        // 18.5, near the top.
        arrow.Polygon({{0, 0.45f}, {0.32f, -0.3f}, {0, -0.15f}, {-0.32f, -0.3f}},
                      {0.3f, 0.85f, 1, 1});
        render::ShapeMesh m = render::Tessellate(arrow);
        render::AddMesh(list, m, {s * 0.7f, 0, 0, -s * 0.7f, s * 0.5f, s * 0.5f}, {1, 1, 1, 1});
    }
    std::vector<uint8_t> rgba;
    render::Rasterize(list, nullptr, 0, rgba);
    // Outside the tile stays transparent: the raster is opaque, so cut by the tile's alpha.
    render::DrawList mask;
    mask.width = mask.height = size;
    mask.background = {0, 0, 0, 1};
    // These numbers must stay equal to the tile's above, or the cut no longer follows its edge.
    ui::AddRoundedRect(mask, s * 0.03f, s * 0.03f, s * 0.97f, s * 0.97f, s * 0.2f,
                       render::Premultiply({1, 1, 1, 1}, false));
    std::vector<uint8_t> alpha;
    render::Rasterize(mask, nullptr, 0, alpha);
    // The mask is white on black, so its red byte serves as alpha: 255 inside the tile, 0 outside.
    for (size_t i = 0; i < rgba.size(); i += 4) rgba[i + 3] = alpha[i];
    return WritePng(file, rgba, size, size);
}

}  // namespace sdl
