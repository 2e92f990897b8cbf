#include "platform/render/triangulate.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using engine::Vec2;

float TriangleArea2(Vec2 a, Vec2 b, Vec2 c) {
    return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

// Sum of the triangles' areas, and whether every one turns counter-clockwise.
float CoveredArea2(const std::vector<Vec2>& p, const std::vector<uint32_t>& t, bool& allCcw) {
    float sum = 0;
    allCcw = true;
    for (size_t i = 0; i + 2 < t.size(); i += 3) {
        float a = TriangleArea2(p[t[i]], p[t[i + 1]], p[t[i + 2]]);
        if (a <= 0) allCcw = false;
        sum += a;
    }
    return sum;
}

struct PolygonCase {
    const char* name;
    std::vector<Vec2> points;
};

class TriangulateCases : public ::testing::TestWithParam<PolygonCase> {};

TEST_P(TriangulateCases, CoversTheAreaWithCounterClockwiseTriangles) {
    const auto& pts = GetParam().points;
    std::vector<uint32_t> tris;
    render::Triangulate(pts, tris);
    ASSERT_EQ(tris.size() % 3, 0u);
    for (uint32_t i : tris) EXPECT_LT(i, pts.size());
    bool ccw = false;
    EXPECT_NEAR(CoveredArea2(pts, tris, ccw), std::fabs(render::SignedArea2(pts)), 1e-4f);
    EXPECT_TRUE(ccw);
}

INSTANTIATE_TEST_SUITE_P(
    Polygons, TriangulateCases,
    ::testing::Values(PolygonCase{"square", {{0, 0}, {1, 0}, {1, 1}, {0, 1}}},
                      PolygonCase{"clockwise", {{0, 0}, {0, 1}, {1, 1}, {1, 0}}},
                      PolygonCase{"concave_arrow", {{0, 1}, {1, -1}, {0, -0.3f}, {-1, -1}}},
                      PolygonCase{"l_shape", {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}}},
                      PolygonCase{"star",
                                  {{0, 1},
                                   {0.22f, 0.3f},
                                   {0.95f, 0.31f},
                                   {0.36f, -0.12f},
                                   {0.59f, -0.81f},
                                   {0, -0.38f},
                                   {-0.59f, -0.81f},
                                   {-0.36f, -0.12f},
                                   {-0.95f, 0.31f},
                                   {-0.22f, 0.3f}}},
                      PolygonCase{"collinear_and_repeated",
                                  {{0, 0}, {0.5f, 0}, {1, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0.5f}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Triangulate, TooFewCornersGiveNothing) {
    std::vector<uint32_t> tris;
    render::Triangulate({{0, 0}, {1, 1}}, tris);
    EXPECT_TRUE(tris.empty());
}

TEST(Triangulate, APolygonCrossingItselfIsStillCovered) {
    // A bow tie: no ear is left at some point; the rest is fanned rather than dropped.
    std::vector<Vec2> bow{{0, 0}, {1, 1}, {1, 0}, {0, 1}};
    std::vector<uint32_t> tris;
    render::Triangulate(bow, tris);
    EXPECT_GE(tris.size(), 3u);
}

}  // namespace
