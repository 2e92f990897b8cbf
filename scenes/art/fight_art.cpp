// Procedural pictures of the fight: one clear silhouette and colour family per kind of
// enemy, pickup, mini-boss and boss, the enemy shots, the particles and a periodic starfield.
// Shapes live in the unit square [-0.5, 0.5]^2; enemies point their nose down (-y).
#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/render/shapes.h"
#include "scenes/art/palette.h"

namespace {

using engine::Color;
using engine::Vec2;
using render::Shape;

constexpr float kPi = 3.14159265f;

// Corners run counter-clockwise from angle `turn`, about c. With n 6 a turn of kPi / 6 puts them
// at 30, 90 and on to 330 degrees, so one points straight down; with n 8, kPi / 8 lays flat sides
// across both axes.
std::vector<Vec2> Regular(int n, float r, float turn = 0, Vec2 c = {0, 0}) {
    std::vector<Vec2> pts;
    for (int i = 0; i < n; ++i) {
        float a = turn + 2 * kPi * static_cast<float>(i) / static_cast<float>(n);
        pts.push_back({c.x + r * std::cos(a), c.y + r * std::sin(a)});
    }
    return pts;
}

// Steps of kPi / n alternate between the two radii, outer first. With n 4 and the default turn the
// tips fall on the axes and the notches halfway between them.
std::vector<Vec2> StarPoints(int n, float outer, float inner, float turn = kPi / 2) {
    std::vector<Vec2> pts;
    for (int i = 0; i < 2 * n; ++i) {
        float a = turn + kPi * static_cast<float>(i) / static_cast<float>(n);
        float r = (i % 2 == 0) ? outer : inner;
        pts.push_back({r * std::cos(a), r * std::sin(a)});
    }
    return pts;
}

// Appends the half again backwards with x negated, so the outline runs round in one direction.
// Points on the axis are not repeated: the raider's 7 points, 2 of them at x 0, become 12.
std::vector<Vec2> Mirror(std::vector<Vec2> half) {  // right half top to bottom -> full outline
    std::vector<Vec2> pts = half;
    // i is unsigned: comparing before the decrement lets the body reach index 0 and stop there,
    // and skips an empty half.
    for (size_t i = half.size(); i-- > 0;)
        if (std::fabs(half[i].x) > 1e-6f) pts.push_back({-half[i].x, half[i].y});
    return pts;
}

Color Rgb(float r, float g, float b, float a = 1) {
    return {r, g, b, a};
}

// Small deterministic generator for the starfield and rock outlines.
struct Lcg {
    uint32_t s;
    float Next() {
        // The state wraps at 32 bits by unsigned arithmetic. Its upper 24 bits fit a float
        // exactly, so the result is at least 0 and always below 1.
        s = s * 1664525u + 1013904223u;
        return static_cast<float>(s >> 8) / static_cast<float>(1u << 24);
    }
    float Range(float a, float b) { return a + (b - a) * Next(); }
};

// Eleven corners at even angles, each with a radius drawn between 0.36 and 0.48. The fixed seed
// repeats the same rock at each start.
Shape Rock() {
    Shape s;
    Lcg r{7};
    std::vector<Vec2> outline;
    for (int i = 0; i < 11; ++i) {
        float a = 2 * kPi * static_cast<float>(i) / 11.f;
        float rad = r.Range(0.36f, 0.48f);
        outline.push_back({rad * std::cos(a), rad * std::sin(a)});
    }
    s.Polygon(outline, Rgb(0.45f, 0.36f, 0.3f));
    s.Polygon(Regular(7, 0.3f, 0.4f, {0.03f, 0.04f}), Rgb(0.55f, 0.45f, 0.37f));
    s.Circle({-0.14f, 0.1f}, 0.08f, Rgb(0.32f, 0.25f, 0.21f));
    s.Circle({0.12f, -0.12f}, 0.06f, Rgb(0.32f, 0.25f, 0.21f));
    s.Ring({0, 0}, 0.44f, 0.03f, Rgb(1, 0.45f, 0.2f, 0.5f), true);  // heat glow: a hazard
    return s;
}

Shape Chaser() {
    Shape s;
    s.Polygon(
        {{0, -0.5f}, {0.42f, 0.3f}, {0.14f, 0.16f}, {0, 0.45f}, {-0.14f, 0.16f}, {-0.42f, 0.3f}},
        Rgb(0.85f, 0.15f, 0.45f));
    s.Polygon({{0, -0.3f}, {0.12f, 0.05f}, {0, 0.2f}, {-0.12f, 0.05f}}, Rgb(0.45f, 0.05f, 0.2f));
    s.Circle({0, -0.05f}, 0.07f, Rgb(1, 0.6f, 0.9f), true);
    return s;
}

Shape Minion() {
    Shape s;
    // Arms at -90, 30 and 150 degrees, drawn first so that the disc of radius 0.3 covers all but
    // their outer 0.16.
    for (int i = 0; i < 3; ++i) {
        float a = -kPi / 2 + 2 * kPi * static_cast<float>(i) / 3.f;
        s.Line({{0, 0}, {0.46f * std::cos(a), 0.46f * std::sin(a)}}, 0.07f, Rgb(0.1f, 0.55f, 0.6f));
    }
    s.Circle({0, 0}, 0.3f, Rgb(0.1f, 0.7f, 0.75f));
    s.Ring({0, 0}, 0.3f, 0.05f, Rgb(0.5f, 1, 1), true);
    s.Circle({0, -0.08f}, 0.1f, Rgb(1, 1, 0.6f), true);  // the star it carries
    return s;
}

Shape Seeker() {
    Shape s;
    s.Polygon({{0, -0.5f},
               {0.12f, -0.3f},
               {0.12f, 0.25f},
               {0.26f, 0.42f},
               {0.1f, 0.36f},
               {-0.1f, 0.36f},
               {-0.26f, 0.42f},
               {-0.12f, 0.25f},
               {-0.12f, -0.3f}},
              Rgb(0.95f, 0.55f, 0.1f));
    // Shares three corners with the body, so the bright tip fits the nose exactly; move them
    // together.
    s.Polygon({{0, -0.5f}, {0.12f, -0.3f}, {-0.12f, -0.3f}}, Rgb(1, 0.9f, 0.5f));
    s.Circle({0, 0.44f}, 0.1f, Rgb(1, 0.4f, 0.1f, 0.8f), true);
    return s;
}

Shape Raider() {
    Shape s;
    s.Polygon(Mirror({{0, -0.5f},
                      {0.1f, -0.2f},
                      {0.48f, 0.2f},
                      {0.44f, 0.34f},
                      {0.12f, 0.22f},
                      {0.08f, 0.42f},
                      {0, 0.36f}}),
              Rgb(0.25f, 0.75f, 0.3f));
    s.Polygon({{0, -0.32f}, {0.06f, -0.05f}, {-0.06f, -0.05f}}, Rgb(0.8f, 1, 0.8f), true);
    return s;
}

Shape Gunship() {
    Shape s;
    s.Polygon(Mirror({{0, -0.38f}, {0.3f, -0.3f}, {0.46f, 0.05f}, {0.4f, 0.38f}, {0, 0.46f}}),
              Rgb(0.75f, 0.65f, 0.2f));
    // Starts 0.12 ahead of the hull's nose at y -0.38 and ends 0.08 behind it, so no gap shows.
    s.Polygon({{-0.05f, -0.5f}, {0.05f, -0.5f}, {0.05f, -0.3f}, {-0.05f, -0.3f}},
              Rgb(0.4f, 0.35f, 0.15f));
    s.Circle({0, 0.05f}, 0.13f, Rgb(1, 0.85f, 0.3f), true);
    return s;
}

// Enemy shots are solid, saturated shapes with a dark rim and a small hot centre: round orbs,
// spiked stars and diamonds, never the pale needles the ships fire.
Color Glow(Color c, float a) {
    return {c.r, c.g, c.b, a};
}
// Opaque whatever c's alpha is, so the rim hides the halo under it. A channel of 0.8 becomes 0.28.
Color Rim(Color c) {
    return {c.r * 0.35f, c.g * 0.35f, c.b * 0.35f, 1};
}

Shape Pellet(Color body) {  // an orb
    Shape s;
    s.Circle({0, 0}, 0.5f, Glow(body, 0.45f), true);
    s.Circle({0, 0}, 0.36f, Rim(body));
    s.Circle({0, 0}, 0.29f, body);
    s.Circle({0.05f, 0.05f}, 0.09f, Rgb(1, 0.95f, 0.9f));
    return s;
}

// Each layer is a star with tips 0.08 shorter than the last, so halo and rim follow the spikes.
Shape Bolt(Color body) {  // a four-pointed spiked star, stretched along its flight
    Shape s;
    s.Polygon(StarPoints(4, 0.5f, 0.24f), Glow(body, 0.4f), true);
    s.Polygon(StarPoints(4, 0.42f, 0.17f), Rim(body));
    s.Polygon(StarPoints(4, 0.34f, 0.12f), body);
    s.Circle({0, 0}, 0.07f, Rgb(1, 0.95f, 0.85f));
    return s;
}

Shape BossMissile() {  // a diamond with fins
    Shape s;
    const Color c = palette::kEnemyMissile;
    s.Polygon({{0, -0.5f}, {0.34f, 0}, {0, 0.5f}, {-0.34f, 0}}, Glow(c, 0.5f), true);
    s.Polygon({{0, -0.42f}, {0.24f, 0}, {0, 0.4f}, {-0.24f, 0}}, Rim(c));
    s.Polygon({{0, -0.35f}, {0.18f, 0}, {0, 0.32f}, {-0.18f, 0}}, c);
    s.Circle({0, -0.12f}, 0.06f, Rgb(1, 0.9f, 1));
    return s;
}

Shape Drone() {
    Shape s;
    s.Polygon(Regular(6, 0.42f, kPi / 6), Rgb(0.45f, 0.75f, 0.25f));
    s.Polygon(Regular(6, 0.26f, kPi / 6), Rgb(0.2f, 0.35f, 0.1f));
    s.Circle({0, -0.12f}, 0.1f, Rgb(0.9f, 1, 0.4f), true);
    return s;
}

Shape HealthPickup() {
    Shape s;
    s.Circle({0, 0}, 0.48f, Rgb(0.2f, 1, 0.4f, 0.35f), true);
    s.Circle({0, 0}, 0.38f, palette::kHealthPickup);
    // One outline for the whole cross, arms 0.18 wide and 0.54 long; its farthest corners lie
    // about 0.28 out, within the disc of 0.38.
    s.Polygon({{-0.09f, -0.27f},
               {0.09f, -0.27f},
               {0.09f, -0.09f},
               {0.27f, -0.09f},
               {0.27f, 0.09f},
               {0.09f, 0.09f},
               {0.09f, 0.27f},
               {-0.09f, 0.27f},
               {-0.09f, 0.09f},
               {-0.27f, 0.09f},
               {-0.27f, -0.09f},
               {-0.09f, -0.09f}},
              Rgb(0.1f, 0.75f, 0.3f));
    return s;
}

Shape PowerPickup() {
    Shape s;
    s.Polygon(Regular(6, 0.48f, kPi / 6), Rgb(0.3f, 0.5f, 1, 0.4f), true);
    s.Polygon(Regular(6, 0.4f, kPi / 6), palette::kPowerPickup);
    // Tips at x -0.16, 0 and 0.16. A chevron is 0.14 wide, so neighbours' centre lines stay 0.02
    // apart.
    for (int i = -1; i <= 1; ++i) {
        float x = 0.16f * static_cast<float>(i);
        s.Line({{x - 0.07f, -0.05f}, {x, 0.12f}, {x + 0.07f, -0.05f}}, 0.05f, Rgb(0.6f, 0.85f, 1),
               true);
    }
    return s;
}

Shape GemPickup() {
    Shape s;
    s.Circle({0, 0}, 0.5f, Rgb(0.2f, 0.9f, 1, 0.3f), true);
    s.Polygon({{0, -0.46f}, {0.36f, 0.1f}, {0.2f, 0.34f}, {-0.2f, 0.34f}, {-0.36f, 0.1f}},
              palette::kGemPickup);
    s.Polygon({{0, -0.46f}, {0.14f, 0.1f}, {-0.14f, 0.1f}}, Rgb(0.6f, 1, 1));
    s.Line({{-0.36f, 0.1f}, {0.36f, 0.1f}}, 0.03f, Rgb(0.8f, 1, 1));
    return s;
}

Shape Sparkle() {  // a twinkle cross (spun by IconRotation)
    Shape s;
    s.Polygon(StarPoints(4, 0.5f, 0.08f), Rgb(1, 1, 1, 0.8f), true);
    return s;
}

// ---- mini-bosses: each a different outline and colour --------------------------------------

Shape Warden() {  // armoured slab with two cannons
    Shape s;
    s.Polygon(Mirror({{0, -0.3f},
                      {0.3f, -0.3f},
                      {0.48f, -0.05f},
                      {0.48f, 0.25f},
                      {0.25f, 0.42f},
                      {0, 0.45f}}),
              Rgb(0.42f, 0.5f, 0.62f));
    // The cannons are separate pieces, so both are written out; Mirror would join them into one
    // outline. At x 0.36 the hull's edge is near y -0.22, so a barrel ending at -0.2 still meets
    // it.
    s.Polygon({{-0.36f, -0.5f}, {-0.26f, -0.5f}, {-0.26f, -0.2f}, {-0.36f, -0.2f}},
              Rgb(0.25f, 0.3f, 0.38f));
    s.Polygon({{0.26f, -0.5f}, {0.36f, -0.5f}, {0.36f, -0.2f}, {0.26f, -0.2f}},
              Rgb(0.25f, 0.3f, 0.38f));
    s.Circle({0, 0.05f}, 0.14f, Rgb(0.5f, 0.9f, 1), true);
    return s;
}

Shape Hive() {  // round hive with honeycomb cells
    Shape s;
    s.Circle({0, 0}, 0.46f, Rgb(0.85f, 0.5f, 0.1f));
    // Cell centres are 0.26 from the middle and from each neighbour. Corner radii of 0.1, and 0.12
    // for the middle cell, add up to at most 0.22, so no two cells touch.
    for (int i = 0; i < 6; ++i) {
        float a = 2 * kPi * static_cast<float>(i) / 6.f;
        s.Polygon(Regular(6, 0.1f, 0, {0.26f * std::cos(a), 0.26f * std::sin(a)}),
                  Rgb(0.45f, 0.22f, 0.05f));
    }
    s.Polygon(Regular(6, 0.12f), Rgb(1, 0.85f, 0.3f), true);
    return s;
}

Shape Seeder() {  // pod with drooping tendrils
    Shape s;
    // Drawn first so that the pod covers the roots. The factors bow a tendril out and back: for i
    // 2, x goes 0.28, 0.392, 0.308; for i 0 it hangs straight.
    for (int i = -2; i <= 2; ++i) {
        float x = 0.14f * static_cast<float>(i);
        s.Line({{x, -0.05f}, {x * 1.4f, -0.3f}, {x * 1.1f, -0.48f}}, 0.05f, Rgb(0.4f, 0.7f, 0.25f));
    }
    s.Polygon(Regular(10, 0.34f, 0, {0, 0.1f}), Rgb(0.5f, 0.25f, 0.6f));
    s.Circle({-0.12f, 0.16f}, 0.07f, Rgb(0.8f, 1, 0.4f), true);
    s.Circle({0.12f, 0.16f}, 0.07f, Rgb(0.8f, 1, 0.4f), true);
    return s;
}

Shape Lancer() {  // long spearhead with fins
    Shape s;
    s.Polygon(Mirror({{0, -0.5f},
                      {0.1f, -0.2f},
                      {0.2f, 0.1f},
                      {0.46f, 0.3f},
                      {0.3f, 0.45f},
                      {0.08f, 0.3f},
                      {0, 0.4f}}),
              Rgb(0.8f, 0.18f, 0.15f));
    s.Polygon({{0, -0.42f}, {0.05f, -0.1f}, {-0.05f, -0.1f}}, Rgb(1, 0.7f, 0.5f), true);
    return s;
}

// ---- bosses -------------------------------------------------------------------------------

Shape Dreadnought() {  // a wide warship with a turret row
    Shape s;
    s.Polygon(Mirror({{0, -0.42f},
                      {0.2f, -0.38f},
                      {0.5f, -0.1f},
                      {0.48f, 0.12f},
                      {0.3f, 0.3f},
                      {0.12f, 0.46f},
                      {0, 0.46f}}),
              Rgb(0.3f, 0.38f, 0.5f));
    s.Polygon(Mirror({{0, -0.3f}, {0.14f, -0.26f}, {0.24f, 0}, {0.12f, 0.3f}, {0, 0.32f}}),
              Rgb(0.42f, 0.5f, 0.65f));
    // Turrets from x -0.36 to 0.36. The hull reaches about 0.48 at y -0.12, so the outer ones,
    // ending at 0.41, stay on it.
    for (int i = -2; i <= 2; ++i)
        s.Circle({0.18f * static_cast<float>(i), -0.12f}, 0.05f, Rgb(1, 0.55f, 0.2f), true);
    s.Circle({0, 0.1f}, 0.08f, Rgb(0.6f, 0.9f, 1), true);
    return s;
}

Shape Matriarch() {  // a purple crescent with a glowing heart
    Shape s;
    // The axis point at y 0.05 against horn tips at -0.42 makes the hollow of the crescent. The
    // outline is concave, so the fill must cope with that.
    s.Polygon(Mirror({{0, 0.05f},
                      {0.2f, -0.05f},
                      {0.38f, -0.3f},
                      {0.5f, -0.42f},
                      {0.48f, 0.05f},
                      {0.32f, 0.32f},
                      {0.1f, 0.44f},
                      {0, 0.45f}}),
              Rgb(0.5f, 0.15f, 0.65f));
    s.Circle({0, 0.15f}, 0.16f, Rgb(1, 0.45f, 1), true);
    s.Ring({0, 0.15f}, 0.22f, 0.03f, Rgb(0.9f, 0.6f, 1, 0.6f), true);
    return s;
}

Shape Crab() {  // a red crab with two claws
    Shape s;
    s.Polygon(Regular(8, 0.3f, kPi / 8, {0, 0.05f}), Rgb(0.75f, 0.2f, 0.15f));
    // Visits just -1 and 1; k flips x alone. That also reverses the corner order, so the right
    // claw runs counter-clockwise and the left clockwise, and a fill that skips one direction
    // would lose a claw.
    for (int side = -1; side <= 1; side += 2) {
        float k = static_cast<float>(side);
        s.Line({{0.25f * k, -0.05f}, {0.4f * k, -0.2f}, {0.36f * k, -0.42f}}, 0.08f,
               Rgb(0.6f, 0.15f, 0.1f));
        s.Polygon({{0.36f * k, -0.5f}, {0.48f * k, -0.38f}, {0.3f * k, -0.36f}},
                  Rgb(0.95f, 0.4f, 0.3f));
    }
    s.Circle({-0.1f, -0.05f}, 0.05f, Rgb(1, 1, 0.5f), true);
    s.Circle({0.1f, -0.05f}, 0.05f, Rgb(1, 1, 0.5f), true);
    return s;
}

Shape Eye() {  // a great eye in a ring of spines
    Shape s;
    // The notches stop at 0.38, outside the eyeball's 0.36, so a thin collar shows between the
    // spines too.
    s.Polygon(StarPoints(12, 0.5f, 0.38f, 0), Rgb(0.25f, 0.45f, 0.35f));
    s.Circle({0, 0}, 0.36f, Rgb(0.9f, 0.92f, 0.85f));
    s.Circle({0, -0.06f}, 0.18f, Rgb(0.9f, 0.15f, 0.15f));
    s.Circle({0, -0.08f}, 0.08f, Rgb(0.05f, 0.02f, 0.02f));
    s.Ring({0, 0}, 0.36f, 0.03f, Rgb(1, 0.3f, 0.3f, 0.6f), true);
    return s;
}

Shape Fortress() {  // an octagonal golden citadel
    Shape s;
    s.Polygon(Regular(8, 0.48f, kPi / 8), Rgb(0.7f, 0.55f, 0.2f));
    s.Polygon(Regular(8, 0.34f, kPi / 8), Rgb(0.45f, 0.35f, 0.12f));
    s.Polygon(Regular(4, 0.18f, kPi / 4), Rgb(1, 0.85f, 0.4f), true);
    for (int i = 0; i < 8; ++i) {
        // Same angles as the octagon's corners. A lamp spans 0.38 to 0.46 from the centre, within
        // the wall between 0.34 and 0.48.
        float a = kPi / 8 + 2 * kPi * static_cast<float>(i) / 8.f;
        s.Circle({0.42f * std::cos(a), 0.42f * std::sin(a)}, 0.04f, Rgb(1, 0.6f, 0.2f), true);
    }
    return s;
}

Shape TwinCore() {  // two cores joined by a spine
    Shape s;
    // Ends at the cores' centres, so the discs drawn next hide both ends and x -0.1 to 0.1 shows.
    s.Polygon({{-0.3f, -0.06f}, {0.3f, -0.06f}, {0.3f, 0.06f}, {-0.3f, 0.06f}},
              Rgb(0.3f, 0.3f, 0.4f));
    s.Circle({-0.3f, 0}, 0.2f, Rgb(0.1f, 0.7f, 0.7f));
    s.Circle({0.3f, 0}, 0.2f, Rgb(0.8f, 0.15f, 0.6f));
    s.Circle({-0.3f, 0}, 0.1f, Rgb(0.6f, 1, 1), true);
    s.Circle({0.3f, 0}, 0.1f, Rgb(1, 0.6f, 0.9f), true);
    s.Polygon({{0, -0.5f}, {0.12f, -0.1f}, {-0.12f, -0.1f}}, Rgb(0.55f, 0.55f, 0.7f));
    return s;
}

// ---- backdrop, particles, bars ------------------------------------------------------------

// A square starfield tile `tile` world units on a side whose stars lie within +-`halfWidth`
// of its centre line and repeat every `period` along y: stars near the top or bottom are
// drawn again one period away, so the 30-unit loop of ScrollBg never shows a seam.
constexpr float kStarTile = 40, kStarPeriod = 30, kStarHalfWidth = 3.4f;

// Each star takes four draws in order: x, y, radius, alpha. A larger count keeps the earlier stars
// and adds more; an extra draw per star would move nearly all of them.
Shape Starfield(uint32_t seed, int count, float rMin, float rMax, Color c) {
    Shape s;
    Lcg r{seed};
    // World units to the unit square: 1 / 40 is 0.025 and the period 0.75, so y is first drawn
    // within 0.375 of the centre.
    const float unit = 1 / kStarTile, period = kStarPeriod * unit;
    for (int i = 0; i < count; ++i) {
        Vec2 p{r.Range(-kStarHalfWidth, kStarHalfWidth) * unit, r.Range(-period / 2, period / 2)};
        float rad = r.Range(rMin, rMax) * unit;
        Color col = c;
        col.a *= r.Range(0.45f, 1.f);
        // Radius and colour are fixed before this loop so that copies match. A star at y 0.3
        // appears at -0.45 and 0.3, with 1.05 dropped; one at 0.1 appears once. Copies fill the
        // tile beyond 0.375.
        for (float shift : {-period, 0.f, period})
            if (std::fabs(p.y + shift) <= 0.5f) s.Circle({p.x, p.y + shift}, rad, col, true);
    }
    return s;
}

Shape Nebula() {
    Shape s;
    Lcg r{99};
    // Odd blobs are purple, even ones blue; at alpha 0.1 the colour builds up where they overlap.
    for (int i = 0; i < 9; ++i)
        s.Circle({r.Range(-0.35f, 0.35f), r.Range(-0.35f, 0.35f)}, r.Range(0.12f, 0.28f),
                 i % 2 ? Rgb(0.25f, 0.1f, 0.45f, 0.1f) : Rgb(0.05f, 0.2f, 0.45f, 0.1f), true);
    return s;
}

Shape Planet() {
    Shape s;
    s.Circle({0, 0}, 0.3f, Rgb(0.25f, 0.2f, 0.45f));
    s.Circle({-0.08f, 0.08f}, 0.22f, Rgb(0.35f, 0.3f, 0.6f));
    // Drawn last so that the ring crosses in front of the disc, which shows through at alpha 0.6.
    s.Polygon({{-0.5f, -0.05f}, {0.5f, 0.05f}, {0.5f, 0.09f}, {-0.5f, -0.01f}},
              Rgb(0.7f, 0.6f, 0.9f, 0.6f));
    return s;
}

Shape Spark() {
    Shape s;
    s.Polygon({{0, -0.5f}, {0.2f, 0}, {0, 0.5f}, {-0.2f, 0}}, Rgb(1, 1, 1), true);
    return s;
}

Shape Bar() {
    Shape s;
    s.Polygon({{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}}, Rgb(1, 1, 1));
    return s;
}

// The lambda runs once as this constant is initialised at program start, so no caller is needed,
// and true is just a value to store. Nothing in this file is visible outside it, so from a static
// library the linker takes it in only when told to.
const bool registered = [] {
    using render::Shapes;
    Shapes::Add("fight.rock", Rock());
    Shapes::Add("fight.chaser", Chaser());
    Shapes::Add("fight.minion", Minion());
    Shapes::Add("fight.seeker", Seeker());
    Shapes::Add("fight.raider", Raider());
    Shapes::Add("fight.gunship", Gunship());
    Shapes::Add("fight.drone", Drone());
    Shapes::Add("fight.pellet", Pellet(palette::kEnemyPellet));
    Shapes::Add("fight.bolt", Bolt(palette::kEnemyBolt));
    Shapes::Add("fight.plasma", Pellet(palette::kEnemyPlasma));
    Shapes::Add("fight.boss_missile", BossMissile());
    Shapes::Add("fight.health", HealthPickup());
    Shapes::Add("fight.powerup", PowerPickup());
    Shapes::Add("fight.gem", GemPickup());
    Shapes::Add("fight.sparkle", Sparkle());
    Shapes::Add("fight.mb.warden", Warden());
    Shapes::Add("fight.mb.hive", Hive());
    Shapes::Add("fight.mb.seeder", Seeder());
    Shapes::Add("fight.mb.lancer", Lancer());
    Shapes::Add("fight.boss.dreadnought", Dreadnought());
    Shapes::Add("fight.boss.matriarch", Matriarch());
    Shapes::Add("fight.boss.crab", Crab());
    Shapes::Add("fight.boss.eye", Eye());
    Shapes::Add("fight.boss.fortress", Fortress());
    Shapes::Add("fight.boss.twincore", TwinCore());
    // Each layer has its own seed, so star positions differ. Nearer layers have fewer, larger
    // stars: 26 of up to 0.055 units against 150 of up to 0.022.
    Shapes::Add("fight.stars.far", Starfield(11, 150, 0.012f, 0.022f, Rgb(0.7f, 0.8f, 1)));
    Shapes::Add("fight.stars.mid", Starfield(23, 70, 0.02f, 0.035f, Rgb(0.9f, 0.9f, 1)));
    Shapes::Add("fight.stars.near", Starfield(37, 26, 0.03f, 0.055f, Rgb(1, 0.95f, 0.8f)));
    Shapes::Add("fight.nebula", Nebula());
    Shapes::Add("fight.planet", Planet());
    Shapes::Add("fight.spark", Spark());
    Shapes::Add("fight.bar", Bar());
    return true;
}();

}  // namespace
