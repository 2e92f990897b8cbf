#include "platform/render/shapes.h"

#include <map>
#include <memory>

#include "platform/render/shape_mesh.h"

namespace render {

namespace {

struct Entry {
    Shape shape;
    std::unique_ptr<ShapeMesh> mesh;  // made on first use
};

using Library = std::map<std::string, Entry, std::less<>>;

void AddBuiltins(Library& lib) {
    const engine::Color white{1, 1, 1, 1};
    lib["square"].shape.Polygon({{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}},
                                white);
    lib["circle"].shape.Circle({0, 0}, 0.5f, white);
    lib["ring"].shape.Ring({0, 0}, 0.45f, 0.1f, white);
    lib["diamond"].shape.Polygon({{0, -0.5f}, {0.5f, 0}, {0, 0.5f}, {-0.5f, 0}}, white);
    lib["triangle"].shape.Polygon({{-0.5f, -0.5f}, {0.5f, -0.5f}, {0, 0.5f}}, white);
    lib["glow"].shape.Glow({0, 0}, 0.5f, white);
    // A streak along +y (particles fly nose first), a bright core in a soft halo.
    lib["spark"]
        .shape.Glow({0, 0}, 0.5f, {1, 1, 1, 0.5f})
        .Polygon({{0, 0.5f}, {0.12f, 0}, {0, -0.5f}, {-0.12f, 0}}, white, true);
}

Library& Lib() {
    static Library lib = [] {
        Library l;
        AddBuiltins(l);
        return l;
    }();
    return lib;
}

}  // namespace

void Shapes::Add(std::string name, Shape shape) {
    Entry& e = Lib()[std::move(name)];
    e.shape = std::move(shape);
    e.mesh.reset();
}

const Shape* Shapes::Get(std::string_view name) {
    auto& lib = Lib();
    auto it = lib.find(name);
    return it == lib.end() ? nullptr : &it->second.shape;
}

const ShapeMesh* Shapes::Mesh(std::string_view name) {
    auto& lib = Lib();
    auto it = lib.find(name);
    if (it == lib.end()) return nullptr;
    Entry& e = it->second;
    if (!e.mesh) e.mesh = std::make_unique<ShapeMesh>(Tessellate(e.shape));
    return e.mesh.get();
}

}  // namespace render
