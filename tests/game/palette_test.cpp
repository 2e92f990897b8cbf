// The colours that must be told apart stay apart for every eye: a CIEDE2000 difference of at
// least 20 with normal vision and under simulated protanopia, deuteranopia and tritanopia.
#include <gtest/gtest.h>

#include "scenes/art/palette.h"
#include "tests/game/colour_vision.h"

namespace {

using namespace colour_vision;

TEST(ColourVision, Ciede2000MatchesPublishedPairs) {
    // Rows of Sharma, Wu and Dalal's test data (2005): the hue-rotation, grey and large-gap
    // corners of the formula.
    struct Row {
        Lab p, q;
        double dE;
    } rows[] = {
        {{50, 2.6772, -79.7751}, {50, 0, -82.7485}, 2.0425},
        {{50, 0, 0}, {50, -1, 2}, 2.3669},
        {{50, 2.49, -0.001}, {50, -2.49, 0.0009}, 7.1792},
        {{50, 2.5, 0}, {73, 25, -18}, 27.1492},
        {{50, 2.5, 0}, {50, 3.1736, 0.5854}, 1.0},
        {{60.2574, -34.0099, 36.2677}, {60.4626, -34.1751, 39.4387}, 1.2644},
        {{2.0776, 0.0795, -1.135}, {0.9033, -0.0636, -0.5514}, 0.9082},
    };
    for (const Row& r : rows) EXPECT_NEAR(Ciede2000(r.p, r.q), r.dE, 1e-4);
    // A simulation keeps grey grey and white white.
    const Rgb grey = Simulate({0.5, 0.5, 0.5}, kDeuteranopia);
    EXPECT_NEAR(grey.r, 0.5, 0.01);
    EXPECT_NEAR(grey.b, 0.5, 0.01);
    // Red and green, far apart for normal eyes, come close for a red-green colour-blind one.
    const Rgb red{0.9, 0.2, 0.2}, green{0.35, 0.55, 0.1};
    EXPECT_GT(Ciede2000(ToLab(red), ToLab(green)), 40);
    EXPECT_LT(Ciede2000(ToLab(Simulate(red, kDeuteranopia)), ToLab(Simulate(green, kDeuteranopia))),
              15);
}

TEST(Palette, EveryPairToTellApartStaysApartForEveryEye) {
    constexpr double kLeast = 20;
    const struct {
        const char* eye;
        const Matrix* simulation;
    } eyes[] = {{"normal", nullptr},
                {"protanopia", &kProtanopia},
                {"deuteranopia", &kDeuteranopia},
                {"tritanopia", &kTritanopia}};
    const auto pairs = palette::PairsToTellApart();
    ASSERT_FALSE(pairs.empty());
    for (const auto& p : pairs)
        for (const auto& e : eyes) {
            Rgb a{p.a.r, p.a.g, p.a.b}, b{p.b.r, p.b.g, p.b.b};
            if (e.simulation) {
                a = Simulate(a, *e.simulation);
                b = Simulate(b, *e.simulation);
            }
            EXPECT_GE(Ciede2000(ToLab(a), ToLab(b)), kLeast)
                << p.first << " vs " << p.second << " under " << e.eye;
        }
}

}  // namespace
