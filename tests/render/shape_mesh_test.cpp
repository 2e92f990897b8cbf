/*
 * Checks how a Shape becomes triangles and how the named library keeps the result. A Shape is
 * built by chained calls, each appending a part, and Tessellate turns it into one ShapeMesh whose
 * parts are ranges in shared vertex and index arrays. Shapes holds shapes by name for the whole
 * process and hands out their meshes, with a generation number that rises when the content under a
 * name changes.
 */
#include "platform/render/shape_mesh.h"

#include <gtest/gtest.h>

#include "platform/render/shapes.h"

namespace {

using render::Shape;
using render::ShapeMesh;

TEST(ShapeMesh, EveryPartGetsItsOwnRangeWithASoftRim) {
    Shape s;
    s.Polygon({{-0.5f, -0.5f}, {0.5f, -0.5f}, {0, 0.5f}}, {1, 0, 0, 1})
        .Circle({0, 0}, 0.3f, {0, 1, 0, 1})
        .Ring({0, 0}, 0.4f, 0.05f, {0, 0, 1, 1})
        .Line({{-0.4f, 0}, {0, 0.2f}, {0.4f, 0}}, 0.04f, {1, 1, 1, 1})
        .Glow({0, 0}, 0.5f, {1, 1, 0, 1});
    ShapeMesh m = render::Tessellate(s);
    ASSERT_EQ(m.parts.size(), 5u);
    for (const auto& p : m.parts) {
        // Indices count from the start of the whole mesh, not of the part, so each is compared
        // with the part's own vertex range.
        for (uint32_t i = p.firstIndex; i < p.firstIndex + p.indexCount; ++i) {
            EXPECT_GE(m.indices[i], p.firstVertex);  // parts draw on their own
            EXPECT_LT(m.indices[i], p.firstVertex + p.vertexCount);
        }
    }
    // Edges fade out: the polygon, circle, ring and line have transparent rim vertices pushed
    // outwards; the glow fades to nothing at its edge without a rim.
    int rim = 0;
    // Both conditions are needed: a glow's edge is transparent as well, but only a rim vertex also
    // has a fringe direction.
    for (const auto& v : m.vertices)
        if (v.color.a == 0 && (v.fringe.x != 0 || v.fringe.y != 0)) ++rim;
    EXPECT_GT(rim, 0);
    // The radius is measured from the origin: the corner (0.5, -0.5) lies sqrt(0.25 + 0.25) =
    // 0.7071 away, farther than the glow's 0.5.
    EXPECT_NEAR(m.radius, 0.7071f, 0.01f);  // the triangle's lower corners
    EXPECT_LE(m.min.x, -0.45f);
    EXPECT_GE(m.max.x, 0.45f);
}

TEST(ShapeMesh, SmallerDetailLevelsUseFewerTriangles) {
    Shape s;
    s.Circle({0, 0}, 0.5f, {1, 1, 1, 1});
    // Level 0 is the finest; a higher number means fewer segments around the circle.
    size_t fine = render::Tessellate(s, 0).indices.size();
    size_t mid = render::Tessellate(s, 1).indices.size();
    size_t coarse = render::Tessellate(s, 2).indices.size();
    EXPECT_GT(fine, mid);
    EXPECT_GT(mid, coarse);
    EXPECT_GT(coarse, 0u);
}

TEST(Shapes, AddingAnEqualShapeKeepsTheLibraryAsItIs) {
    Shape s;
    s.Circle({0, 0}, 0.25f, {1, 0, 0, 1});
    render::Shapes::Add("test.same", s);
    const ShapeMesh* before = render::Shapes::Mesh("test.same");
    uint64_t generation = render::Shapes::generation();
    render::Shapes::Add("test.same", s);
    EXPECT_EQ(render::Shapes::generation(), generation);
    // Comparing pointers, not contents, shows that the mesh was not built again, so a pointer held
    // by a caller stays good.
    EXPECT_EQ(render::Shapes::Mesh("test.same"), before);
    // A different shape under the name replaces it and its triangles.
    s.Circle({0, 0}, 0.1f, {0, 1, 0, 1});
    // The second circle was appended to the first one, so the shape now has two parts, which the
    // counts below expect of both the shape and its mesh.
    render::Shapes::Add("test.same", s);
    EXPECT_GT(render::Shapes::generation(), generation);
    EXPECT_EQ(render::Shapes::Get("test.same")->parts.size(), 2u);
    EXPECT_EQ(render::Shapes::Mesh("test.same")->parts.size(), 2u);
}

TEST(Shapes, PlainPicturesAreAlwaysThere) {
    for (const char* name : {"square", "circle", "ring", "diamond", "triangle", "spark", "glow"})
        EXPECT_NE(render::Shapes::Mesh(name), nullptr) << name;
    EXPECT_EQ(render::Shapes::Get("no such picture"), nullptr);
}

}  // namespace
