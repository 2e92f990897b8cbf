/*
 * Checks that Triangulate cuts a polygon into index triples that cover exactly its area, all
 * turning counter-clockwise whichever way the corners run. The helpers add up signed triangle
 * areas, and the result is compared with the polygon's own signed area. Fixed polygons exercise
 * notches, repeated corners and both directions; generated discs also bound the length of the
 * inner edges. Input with too few corners or with crossing edges is tested apart, as the area rule
 * does not serve there.
 */
#include "platform/render/triangulate.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using engine::Vec2;

// Twice the signed area, from the cross product of two sides: positive when a, b, c turn
// counter-clockwise. (0, 0), (1, 0), (0, 1) gives 1, and swapping the last two gives -1.
float TriangleArea2(Vec2 a, Vec2 b, Vec2 c) {
    return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

// Sum of the triangles' areas, and whether every one turns counter-clockwise.
float CoveredArea2(const std::vector<Vec2>& p, const std::vector<uint32_t>& t, bool& allCcw) {
    float sum = 0;
    allCcw = true;
    for (size_t i = 0; i + 2 < t.size(); i += 3) {
        float a = TriangleArea2(p[t[i]], p[t[i + 1]], p[t[i + 2]]);
        // Zero counts as a failure too, so a flat triangle made from collinear or repeated corners
        // is caught although it adds nothing to the sum.
        if (a <= 0) allCcw = false;
        sum += a;
    }
    return sum;
}

// The name becomes part of the test's name, so it must be unique and made of letters, digits and
// underscores only.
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
    // The clockwise square has a signed area of -2 while its triangles add up to +2, hence the
    // absolute value. With every triangle positive, an overlap makes the sum too large and a gap
    // makes it too small.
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

// Corners start at (radius, 0) and run counter-clockwise, so the signed area of a disc is positive
// and needs no absolute value below.
std::vector<Vec2> Disc(int corners, float radius) {
    std::vector<Vec2> pts;
    for (int i = 0; i < corners; ++i) {
        float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(corners);
        pts.push_back({radius * std::cos(a), radius * std::sin(a)});
    }
    return pts;
}

TEST(Triangulate, ADiscIsCutWithoutLongSlivers) {
    // A software rasteriser pays for every block of pixels an edge runs through: the inner
    // edges of a large disc are shorter than those of a fan from one corner (under half of
    // them for a fine circle).
    for (int corners : {5, 6, 17, 48}) {
        std::vector<Vec2> disc = Disc(corners, 1);
        std::vector<uint32_t> tris;
        render::Triangulate(disc, tris);
        // A simple polygon of n corners always splits into n - 2 triangles: 48 corners give 46
        // triangles, or 138 indices.
        ASSERT_EQ(tris.size(), static_cast<size_t>(3 * (corners - 2))) << corners;
        bool ccw = false;
        EXPECT_NEAR(CoveredArea2(disc, tris, ccw), render::SignedArea2(disc), 1e-4f);
        EXPECT_TRUE(ccw);
        float edges = 0;  // every inner edge is counted twice, the rim once
        for (size_t i = 0; i < tris.size(); i += 3)
            for (int k = 0; k < 3; ++k)
                edges += (disc[tris[i + k]] - disc[tris[i + (k + 1) % 3]]).Length();
        float rim = 0;
        for (int i = 0; i < corners; ++i)
            rim += (disc[static_cast<size_t>(i)] - disc[static_cast<size_t>((i + 1) % corners)])
                       .Length();
        float fan = 0;
        // The diagonals from corner 0 skip its two neighbours, as those lines are on the rim: with
        // 5 corners k is 2 and 3, which gives two diagonals.
        for (int k = 2; k + 1 < corners; ++k)
            fan += (disc[0] - disc[static_cast<size_t>(k)]).Length();
        if (corners > 10) {
            // Taking the rim away and halving leaves each inner edge counted once. The bound is
            // 0.8 of the fan for 17 corners and 0.5 for 48; 5 and 6 corners have too few diagonals
            // for a useful comparison.
            EXPECT_LT((edges - rim) / 2, fan * (corners > 30 ? 0.5f : 0.8f)) << corners;
        }
    }
}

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
    // The two halves of the bow tie turn opposite ways and their signed areas cancel to 0, so
    // there is no area to compare with; at least one triangle is asked for instead.
    EXPECT_GE(tris.size(), 3u);
}

}  // namespace
