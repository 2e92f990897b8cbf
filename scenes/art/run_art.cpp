/*
 * Draws the interface pictures from flat polygons, circles, rings and lines, and adds each to the
 * shape library under its run_art key. Coordinates run from -0.5 to 0.5 on both axes with y
 * upward, and a picture is stretched over its rectangle when used. Within a shape the pieces go in
 * from back to front, so a rim comes before its face and highlights come last. Panel and Button
 * serve the rounded pictures, while the other shapes are put together inside RegisterRunArt, which
 * a static initialiser at the end runs.
 */
#include "scenes/art/run_art.h"

#include <cmath>
#include <vector>

#include "platform/render/shapes.h"
#include "scenes/art/palette.h"
#include "scenes/art/rounded_rect.h"

namespace {

using art::RoundedRect;
using engine::Color;
using engine::Vec2;
using render::Shape;
using render::Shapes;

constexpr float kPi = 3.14159265358979f;

Shape Panel(float aspect, Color border, Color fill, float radius = 0.12f) {
    // The edge is a fraction of the height, so it has to grow as a panel gets flatter to look
    // equally thick. The 860 x 700 card gets 0.0147 of 700, about 10 units; the 900 x 170 banner
    // hits the cap of 0.06, also about 10 units.
    float edge = std::min(0.012f * std::max(1.f, aspect), 0.06f);  // thin also on wide panels
    Shape s;
    s.Polygon(RoundedRect(aspect, radius), border);
    // Taking the edge off the radius as well keeps both corner arcs on one centre, so the border
    // is as thick round the corners as along the sides. The radius must stay larger than the edge,
    // which the cap holds to 0.06.
    s.Polygon(RoundedRect(aspect, radius - edge, edge), fill);
    return s;
}

Shape Button(Color rim, Color face, Color shine) {
    constexpr float kAspect = 400.f / 150.f;
    Shape s;
    s.Polygon(RoundedRect(kAspect, 0.45f), rim);
    s.Polygon(RoundedRect(kAspect, 0.40f, 0.06f), face);
    std::vector<Vec2> top = RoundedRect(kAspect, 0.40f, 0.06f);
    // Lifts every point lower than 0.08 onto that line, which turns the face outline into a
    // highlight with a flat lower edge. It keeps the face's rounded top corners because it starts
    // from the same outline.
    for (auto& p : top) p.y = std::max(p.y, 0.08f);
    s.Polygon(top, shine);
    return s;
}

std::vector<Vec2> StarPoints(Vec2 c, float outer, float inner) {
    std::vector<Vec2> pts;
    for (int i = 0; i < 10; ++i) {
        // Begins at a quarter turn so that the first tip points straight up, then steps 36
        // degrees. Even points lie on the outer radius and odd ones on the inner, so ten points
        // make five tips.
        float a = kPi / 2 + i * kPi / 5;
        float r = i % 2 == 0 ? outer : inner;
        pts.push_back({c.x + r * std::cos(a), c.y + r * std::sin(a)});
    }
    return pts;
}

// Four bands along the edges of the unit square, `depth` deep.
void EdgeBands(Shape& s, float depth, Color c) {
    // Half the side of the clear middle: a depth of 0.06 leaves corners at 0.44. The bands are
    // trapezoids that meet along the diagonals, since overlapping corners would show the
    // translucent colour twice.
    float d = 0.5f - depth;
    s.Polygon({{-0.5f, 0.5f}, {0.5f, 0.5f}, {d, d}, {-d, d}}, c, true);
    s.Polygon({{-0.5f, -0.5f}, {-d, -d}, {d, -d}, {0.5f, -0.5f}}, c, true);
    s.Polygon({{-0.5f, -0.5f}, {-0.5f, 0.5f}, {-d, d}, {-d, -d}}, c, true);
    s.Polygon({{0.5f, -0.5f}, {d, -d}, {d, d}, {0.5f, 0.5f}}, c, true);
}

}  // namespace

// The ratio passed for each rounded picture must match the rectangle it is used at, as listed in
// the header; otherwise its corners turn oval. A new key needs its own Add here.
void RegisterRunArt() {
    const Color navy{0.07f, 0.10f, 0.22f, 0.96f};
    const Color navyRim{0.36f, 0.58f, 0.98f, 1};

    Shapes::Add(run_art::kCard, Panel(860.f / 700.f, navyRim, navy));
    Shapes::Add(run_art::kTallCard, Panel(900.f / 1100.f, navyRim, navy));
    Shapes::Add(run_art::kBanner, Panel(900.f / 170.f, {1.0f, 0.82f, 0.25f, 1}, navy, 0.3f));
    Shapes::Add(run_art::kNotice,
                Panel(760.f / 130.f, {1.0f, 0.33f, 0.30f, 1}, {0.09f, 0.04f, 0.08f, 1}, 0.4f));
    Shapes::Add(run_art::kHint,
                Panel(760.f / 180.f, {1, 1, 1, 0.35f}, {0.02f, 0.04f, 0.1f, 0.55f}, 0.35f));

    Shapes::Add(run_art::kButton,
                Button({0.10f, 0.45f, 0.18f, 1}, {0.22f, 0.78f, 0.34f, 1}, {1, 1, 1, 0.12f}));
    Shapes::Add(run_art::kButtonBlue,
                Button({0.10f, 0.26f, 0.58f, 1}, {0.22f, 0.50f, 0.95f, 1}, {1, 1, 1, 0.12f}));
    Shapes::Add(run_art::kButtonGold,
                Button({0.60f, 0.38f, 0.05f, 1}, {1.0f, 0.72f, 0.18f, 1}, {1, 1, 1, 0.15f}));
    Shapes::Add(run_art::kButtonGrey,
                Button({0.22f, 0.25f, 0.33f, 1}, {0.40f, 0.45f, 0.56f, 1}, {1, 1, 1, 0.10f}));

    {
        constexpr float kAspect = 560.f / 48.f;
        Shape frame;
        // A radius of 0.5 is half the height, so the ends are half circles. The dark well is inset
        // by 0.1 of 48, about 5 units, and its radius of 0.40 is again half of what remains.
        frame.Polygon(RoundedRect(kAspect, 0.5f), {0.85f, 0.90f, 1.0f, 0.9f});
        frame.Polygon(RoundedRect(kAspect, 0.40f, 0.1f), {0.05f, 0.06f, 0.12f, 0.95f});
        Shapes::Add(run_art::kBarFrame, frame);
        Shape fill;
        // Drawn for 540 x 32, which leaves 10 units at each end and 8 above and below inside the
        // 560 x 48 frame. The colour comes from the palette so that the bar on screen is the one
        // the pair list compares.
        fill.Polygon(RoundedRect(540.f / 32.f, 0.5f), palette::kHealthBar);
        fill.Polygon({{-0.5f, 0.05f}, {0.5f, 0.05f}, {0.5f, 0.35f}, {-0.5f, 0.35f}},
                     {1, 1, 1, 0.25f});
        Shapes::Add(run_art::kBarFill, fill);
    }

    {
        Shape dim;
        dim.Polygon({{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}},
                    {0.01f, 0.02f, 0.06f, 0.62f});
        Shapes::Add(run_art::kDim, dim);
        Shape plate;
        plate.Polygon({{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}}, {1, 1, 1, 1});
        Shapes::Add(run_art::kPlate, plate);
        Shapes::Add(run_art::kFlash, plate);
    }
    {
        Shape v;
        // Three nested bands, each shallower and stronger than the last. The outermost 0.012 lies
        // under all three, so the red builds up in steps toward the edge.
        EdgeBands(v, 0.06f, {1, 0.05f, 0.05f, 0.22f});
        EdgeBands(v, 0.03f, {1, 0.10f, 0.10f, 0.30f});
        EdgeBands(v, 0.012f, {1, 0.25f, 0.2f, 0.45f});
        Shapes::Add(run_art::kVignette, v);
    }

    {
        Shape star;
        star.Circle({0, 0}, 0.48f, {1, 0.75f, 0.1f, 0.25f}, true);
        // The darker star is larger and sits 0.02 lower, so it shows round the bright one as a rim
        // that is heavier at the bottom.
        star.Polygon(StarPoints({0, -0.02f}, 0.46f, 0.2f), {0.95f, 0.62f, 0.05f, 1});
        star.Polygon(StarPoints({0, 0}, 0.38f, 0.16f), {1, 0.86f, 0.25f, 1});
        Shapes::Add(run_art::kStar, star);
    }
    {
        Shape gem;
        gem.Circle({0, 0}, 0.48f, {0.2f, 0.9f, 1, 0.22f}, true);
        gem.Polygon({{0, -0.45f}, {0.42f, 0.08f}, {0.24f, 0.34f}, {-0.24f, 0.34f}, {-0.42f, 0.08f}},
                    {0.10f, 0.62f, 0.85f, 1});
        // Both light facets share the points at x = -0.16 and 0.16, y = 0.08, so moving one of
        // these means moving it in both polygons.
        gem.Polygon({{0, -0.45f}, {0.16f, 0.08f}, {-0.16f, 0.08f}}, {0.45f, 0.92f, 1, 1});
        gem.Polygon({{-0.24f, 0.34f}, {0.24f, 0.34f}, {0.16f, 0.08f}, {-0.16f, 0.08f}},
                    {0.70f, 0.98f, 1, 1});
        Shapes::Add(run_art::kGem, gem);
    }
    {
        Shape heart;
        const Color red{0.95f, 0.22f, 0.30f, 1};
        heart.Circle({-0.2f, 0.12f}, 0.24f, red);
        heart.Circle({0.2f, 0.12f}, 0.24f, red);
        // The triangle starts where the lobes end: at y = 0.04 a lobe reaches x = 0.2 + 0.226,
        // close to 0.43. Moving or resizing the circles without these corners would leave a step
        // in the outline.
        heart.Polygon({{-0.43f, 0.04f}, {0.43f, 0.04f}, {0, -0.44f}}, red);
        heart.Circle({-0.24f, 0.2f}, 0.07f, {1, 1, 1, 0.6f});
        Shapes::Add(run_art::kHeart, heart);
    }
    {
        Shape pause;
        pause.Circle({0, 0}, 0.48f, {0.36f, 0.58f, 0.98f, 1});
        pause.Circle({0, 0}, 0.43f, {0.07f, 0.10f, 0.22f, 0.95f});
        pause.Polygon({{-0.19f, -0.2f}, {-0.06f, -0.2f}, {-0.06f, 0.2f}, {-0.19f, 0.2f}},
                      {0.96f, 0.97f, 1, 1});
        pause.Polygon({{0.06f, -0.2f}, {0.19f, -0.2f}, {0.19f, 0.2f}, {0.06f, 0.2f}},
                      {0.96f, 0.97f, 1, 1});
        Shapes::Add(run_art::kPauseButton, pause);
    }
    {
        Shape play;
        play.Circle({0, 0}, 0.46f, {1, 1, 1, 0.95f});
        // The corners average out at x of about -0.007, so the triangle looks centred on the disc
        // although it reaches further right than left.
        play.Polygon({{-0.13f, -0.22f}, {0.24f, 0}, {-0.13f, 0.22f}}, {0.12f, 0.28f, 0.62f, 1});
        Shapes::Add(run_art::kPlayIcon, play);
    }
    {
        Shape restart;
        restart.Ring({0, 0}, 0.32f, 0.11f, {1, 1, 1, 1});
        restart.Polygon({{0.12f, 0.16f}, {0.46f, 0.2f}, {0.3f, 0.48f}}, {1, 1, 1, 1});
        Shapes::Add(run_art::kRestartIcon, restart);
    }
    {
        Shape home;
        home.Polygon({{-0.44f, 0.02f}, {0, 0.44f}, {0.44f, 0.02f}}, {1, 1, 1, 1});
        home.Polygon({{-0.3f, -0.42f}, {0.3f, -0.42f}, {0.3f, 0.05f}, {-0.3f, 0.05f}},
                     {1, 1, 1, 1});
        // The door is painted over the wall rather than cut out, in the same dark blue as the rim
        // of kButtonBlue.
        home.Polygon({{-0.08f, -0.42f}, {0.08f, -0.42f}, {0.08f, -0.16f}, {-0.08f, -0.16f}},
                     {0.10f, 0.26f, 0.58f, 1});
        Shapes::Add(run_art::kHomeIcon, home);
    }
    {
        Shape trophy;
        const Color gold{1, 0.80f, 0.22f, 1};
        trophy.Polygon({{-0.34f, 0.42f}, {0.34f, 0.42f}, {0.2f, -0.02f}, {-0.2f, -0.02f}}, gold);
        // Each handle is a full ring centred near the cup's slanted wall, which is at about x =
        // 0.28 at this height. Its inner part merges into the cup because both are the same gold.
        trophy.Ring({-0.3f, 0.22f}, 0.13f, 0.06f, gold);
        trophy.Ring({0.3f, 0.22f}, 0.13f, 0.06f, gold);
        trophy.Polygon({{-0.06f, -0.02f}, {0.06f, -0.02f}, {0.06f, -0.28f}, {-0.06f, -0.28f}},
                       gold);
        trophy.Polygon({{-0.24f, -0.28f}, {0.24f, -0.28f}, {0.24f, -0.42f}, {-0.24f, -0.42f}},
                       gold);
        Shapes::Add(run_art::kTrophy, trophy);
    }
    {
        Shape bullet;
        bullet.Ring({0, 0}, 0.36f, 0.1f, {0.35f, 0.9f, 1, 1});
        bullet.Circle({0, 0}, 0.16f, {0.35f, 0.9f, 1, 1}, true);
        Shapes::Add(run_art::kBullet, bullet);
    }
    {
        Shape check;
        check.Circle({0, 0}, 0.46f, {0.22f, 0.78f, 0.34f, 1});
        check.Line({{-0.22f, 0.0f}, {-0.05f, -0.18f}, {0.24f, 0.18f}}, 0.1f, {1, 1, 1, 1});
        Shapes::Add(run_art::kCheck, check);
    }
}

// The comma expression runs the registration and then yields true; the variable exists only to
// make that call during static initialisation. The keys and palette colours used are constexpr, so
// they are ready by then.
[[maybe_unused]] static const bool kRunArt = (RegisterRunArt(), true);
