// The shape library: pictures made of coloured polygons, circles, rings and lines, kept by
// name. A sprite draws its shape scaled so that the unit square [-0.5, 0.5]^2 of the shape
// fills the sprite's size; a UI image draws it stretched over its rectangle.
//
// Edges are drawn smooth (a one-pixel soft fringe). A few plain pictures are always there and
// may be replaced by the game: "square", "circle", "ring", "diamond", "triangle", "spark" (a
// streak along +y) and "glow" (a soft additive halo).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/math.h"

namespace render {

struct ShapePart {
    // Glow: a disc whose colour fades out towards its rim (drawn additive by default).
    enum class Kind { Polygon, Circle, Ring, Line, Glow };
    Kind kind = Kind::Polygon;
    std::vector<engine::Vec2> points;  // Polygon: a simple polygon (any winding); Line: a polyline
    engine::Vec2 center;               // Circle, Ring
    float radius = 0.5f;               // Circle, Ring
    float width = 0.05f;               // Ring, Line: stroke width
    engine::Color color{1, 1, 1, 1};
    bool additive = false;  // glow parts add light onto what is below
    bool operator==(const ShapePart&) const = default;
};

struct Shape {
    std::vector<ShapePart> parts;
    bool operator==(const Shape&) const = default;

    Shape& Polygon(std::vector<engine::Vec2> pts, engine::Color c, bool glow = false) {
        parts.push_back({ShapePart::Kind::Polygon, std::move(pts), {}, 0, 0, c, glow});
        return *this;
    }
    Shape& Circle(engine::Vec2 center, float radius, engine::Color c, bool glow = false) {
        parts.push_back({ShapePart::Kind::Circle, {}, center, radius, 0, c, glow});
        return *this;
    }
    Shape& Ring(engine::Vec2 center, float radius, float width, engine::Color c,
                bool glow = false) {
        parts.push_back({ShapePart::Kind::Ring, {}, center, radius, width, c, glow});
        return *this;
    }
    Shape& Line(std::vector<engine::Vec2> pts, float width, engine::Color c, bool glow = false) {
        parts.push_back({ShapePart::Kind::Line, std::move(pts), {}, 0, width, c, glow});
        return *this;
    }
    Shape& Glow(engine::Vec2 center, float radius, engine::Color c, bool additive = true) {
        parts.push_back({ShapePart::Kind::Glow, {}, center, radius, 0, c, additive});
        return *this;
    }
};

struct ShapeMesh;

class Shapes {
public:
    // Replaces a shape of the same name (adding an equal shape again changes nothing).
    static void Add(std::string name, Shape shape);
    static const Shape* Get(std::string_view name);  // null when unknown (drawn as nothing)
    // The shape as triangles at a level of detail (0 = finest, see DetailForPixels), made
    // on first use and kept until the shape is replaced.
    static const ShapeMesh* Mesh(std::string_view name, int detail = 0);
    // Counts the changes of the library (pictures made from shapes are dropped when it moves).
    static uint64_t generation();
};

}  // namespace render
