// The application icon's emblem ("AppIcon"): a fighter climbing out of a burst of light,
// drawn over the icon's deep-space tile by the desktop front end (--write-icon).
#include "platform/render/shapes.h"

namespace {

using engine::Color;

const bool kRegistered = [] {
    const Color hull{0.25f, 0.62f, 1, 1}, edge{0.65f, 0.88f, 1, 1}, canopy{0.9f, 0.97f, 1, 1};
    const Color flame{1, 0.7f, 0.25f, 1};
    render::Shape s;
    s.Glow({0, -0.05f}, 0.48f, {0.35f, 0.6f, 1, 0.55f})
        .Glow({0, -0.36f}, 0.2f, {1, 0.6f, 0.2f, 0.9f})
        .Polygon({{-0.06f, -0.3f}, {0.06f, -0.3f}, {0, -0.48f}}, flame, true)
        .Polygon({{0, 0.44f},
                  {0.1f, 0.12f},
                  {0.36f, -0.12f},
                  {0.34f, -0.26f},
                  {0.1f, -0.18f},
                  {0.06f, -0.3f},
                  {-0.06f, -0.3f},
                  {-0.1f, -0.18f},
                  {-0.34f, -0.26f},
                  {-0.36f, -0.12f},
                  {-0.1f, 0.12f}},
                 hull)
        .Line({{-0.34f, -0.26f}, {-0.36f, -0.12f}, {-0.1f, 0.12f}, {0, 0.44f}}, 0.025f, edge)
        .Line({{0.34f, -0.26f}, {0.36f, -0.12f}, {0.1f, 0.12f}, {0, 0.44f}}, 0.025f, edge)
        .Polygon({{0, 0.3f}, {0.05f, 0.1f}, {0, 0.02f}, {-0.05f, 0.1f}}, canopy);
    render::Shapes::Add("AppIcon", std::move(s));
    return true;
}();

}  // namespace
