/*
 * Keeps one library of named shapes for the whole program and turns each into triangles the first
 * time a detail level is asked for. Add stores a shape, drops the meshes made from the old one and
 * moves the generation counter; Mesh fills the empty slots again through Tessellate. Pointers
 * handed out by Mesh last until that name is given a different shape.
 */
#include "platform/render/shapes.h"

#include <algorithm>
#include <map>
#include <memory>

#include "platform/render/shape_mesh.h"

namespace render {

namespace {

struct Entry {
    Shape shape;
    std::unique_ptr<ShapeMesh> mesh[kDetailLevels];  // made on first use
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

// Built on the first call, so the built-in shapes are in place before any Add or lookup. They are
// written straight into the map and leave the generation at 1.
Library& Lib() {
    static Library lib = [] {
        Library l;
        AddBuiltins(l);
        return l;
    }();
    return lib;
}

uint64_t& Generation() {
    static uint64_t g = 1;
    return g;
}

}  // namespace

void Shapes::Add(std::string name, Shape shape) {
    auto& lib = Lib();
    auto it = lib.find(name);
    // An equal shape leaves before anything is touched, so its meshes, and pictures keyed on the
    // generation, stay valid.
    if (it != lib.end() && it->second.shape == shape) return;
    Entry& e = it != lib.end() ? it->second : lib[std::move(name)];
    e.shape = std::move(shape);
    for (auto& m : e.mesh) m.reset();
    ++Generation();
}

uint64_t Shapes::generation() {
    return Generation();
}

const Shape* Shapes::Get(std::string_view name) {
    auto& lib = Lib();
    auto it = lib.find(name);
    return it == lib.end() ? nullptr : &it->second.shape;
}

const ShapeMesh* Shapes::Mesh(std::string_view name, int detail) {
    auto& lib = Lib();
    auto it = lib.find(name);
    if (it == lib.end()) return nullptr;
    // Out-of-range levels are pulled in, as the level indexes the array: 7 becomes 2, -1 becomes
    // 0.
    detail = std::clamp(detail, 0, kDetailLevels - 1);
    auto& m = it->second.mesh[detail];
    if (!m) m = std::make_unique<ShapeMesh>(Tessellate(it->second.shape, detail));
    return m.get();
}

}  // namespace render
