// Procedural pictures of the ships, their bullets and the arena: five distinct silhouettes,
// each in its ship's colour, with additive glow for engines and shots. Registered at start-up.
#include <initializer_list>
#include <string>
#include <vector>

#include "platform/render/shapes.h"
#include "scenes/art/palette.h"
#include "scenes/tuning/ship_tuning.h"

namespace {

using engine::Color;
using engine::Vec2;
using render::Shape;

// A polygon symmetric about the y axis from its right half, listed from the nose down to the
// tail on the axis.
std::vector<Vec2> Mirrored(std::initializer_list<Vec2> rightHalf) {
    std::vector<Vec2> pts(rightHalf);
    // Walks the right half backwards and negates x, so the outline climbs the left side from tail
    // to nose without crossing itself. Points on the axis are skipped, or nose and tail would
    // appear twice: {0, 0.5}, {0.1, 0}, {0, -0.4} gains just {-0.1, 0}. The test is for exactly
    // zero, so axis points must be written as 0.
    for (auto it = rightHalf.end(); it != rightHalf.begin();) {
        --it;
        if (it->x != 0) pts.push_back({-it->x, it->y});
    }
    return pts;
}

// Scales the colour channels only; alpha is set from the argument, not taken from the input
// colour.
Color Shade(Color c, float k, float a = 1) {
    return {c.r * k, c.g * k, c.b * k, a};
}
// The same mix as palette::OwnShot with a free amount: 0.6 takes a channel of 0.5 to 0.8. It is
// used for canopies and highlights, so changing it leaves the shot colours alone.
Color Tint(Color c, float toWhite) {
    return {c.r + (1 - c.r) * toWhite, c.g + (1 - c.g) * toWhite, c.b + (1 - c.b) * toWhite, 1};
}

// Each engine is a weak halo 1.8 times the radius under a paler, opaque-alpha core, both additive.
// The ship functions call this last so that the glow lies over the hull.
void Engines(Shape& s, Color c, std::initializer_list<Vec2> at, float radius) {
    for (Vec2 p : at) {
        s.Circle(p, radius * 1.8f, {c.r, c.g, c.b, 0.35f}, true);
        s.Circle(p, radius, Tint(c, 0.6f), true);
    }
}

// The layering here recurs in the other ships: a darkened full silhouette, a smaller body in the
// ship's own colour that leaves the dark as a rim, a nearly white canopy, then the engines. Points
// must stay within 0.5 of the centre to fit the unit square.
Shape Vangaurd(Color c) {  // a classic arrow fighter
    Shape s;
    s.Polygon(Mirrored({{0, 0.5f},
                        {0.1f, 0.18f},
                        {0.46f, -0.2f},
                        {0.46f, -0.36f},
                        {0.14f, -0.24f},
                        {0.12f, -0.42f},
                        {0, -0.36f}}),
              Shade(c, 0.55f));
    s.Polygon(Mirrored({{0, 0.44f}, {0.07f, 0.16f}, {0.34f, -0.2f}, {0.1f, -0.18f}, {0, -0.28f}}),
              c);
    s.Polygon(Mirrored({{0, 0.3f}, {0.05f, 0.12f}, {0.04f, 0.02f}, {0, 0}}), Tint(c, 0.8f));
    Engines(s, c, {{-0.07f, -0.42f}, {0.07f, -0.42f}}, 0.05f);
    return s;
}

Shape Pheonix(Color c) {  // a bird with swept, feathered wings
    Shape s;
    // The half width goes 0.5, 0.44, 0.5, 0.36, 0.4 down the wing; these notches make the
    // feathers, so smoothing them out would lose the silhouette.
    s.Polygon(Mirrored({{0, 0.5f},
                        {0.08f, 0.3f},
                        {0.2f, 0.12f},
                        {0.5f, 0.2f},
                        {0.44f, 0.02f},
                        {0.5f, -0.06f},
                        {0.36f, -0.14f},
                        {0.4f, -0.24f},
                        {0.16f, -0.2f},
                        {0.1f, -0.44f},
                        {0, -0.3f}}),
              Shade(c, 0.6f));
    s.Polygon(Mirrored({{0, 0.42f}, {0.06f, 0.24f}, {0.3f, 0.08f}, {0.1f, -0.08f}, {0, -0.2f}}), c);
    s.Circle({0, 0.2f}, 0.06f, Tint(c, 0.8f));
    Engines(s, c, {{0, -0.36f}}, 0.07f);
    return s;
}

Shape Termite(Color c) {  // a stout rounded body with two forward prongs
    Shape s;
    // The first axis point is the notch between the prongs, not a nose: it lies at 0.2 while the
    // prongs rise to 0.48. Mirrored only needs the list to begin and end on the axis.
    s.Polygon(Mirrored({{0, 0.2f},
                        {0.12f, 0.46f},
                        {0.22f, 0.48f},
                        {0.2f, 0.2f},
                        {0.38f, 0.06f},
                        {0.42f, -0.22f},
                        {0.3f, -0.4f},
                        {0, -0.46f}}),
              Shade(c, 0.55f));
    s.Circle({0, -0.04f}, 0.26f, c);
    s.Circle({0, 0.04f}, 0.1f, Tint(c, 0.8f));
    // Drawn after the disc and around it, at radius 0.33 against 0.26, so it reads as a separate
    // band on the shell.
    s.Ring({0, -0.04f}, 0.33f, 0.04f, Shade(c, 0.85f));
    Engines(s, c, {{-0.16f, -0.44f}, {0.16f, -0.44f}}, 0.06f);
    return s;
}

Shape Sparrow(Color c) {  // a slim needle with small forward-swept wings
    Shape s;
    s.Polygon(Mirrored({{0, 0.5f},
                        {0.06f, 0.2f},
                        {0.08f, -0.02f},
                        {0.4f, 0.1f},
                        {0.42f, 0.0f},
                        {0.1f, -0.2f},
                        {0.2f, -0.42f},
                        {0.06f, -0.38f},
                        {0, -0.44f}}),
              Shade(c, 0.55f));
    s.Polygon(Mirrored({{0, 0.46f}, {0.04f, 0.16f}, {0.05f, -0.3f}, {0, -0.34f}}), c);
    // The wingtip glints are open lines away from the axis, so both sides are written out; a
    // change to one needs the same change with x negated in the other.
    s.Line({{-0.42f, 0.0f}, {-0.3f, 0.06f}}, 0.03f, Tint(c, 0.7f), true);
    s.Line({{0.42f, 0.0f}, {0.3f, 0.06f}}, 0.03f, Tint(c, 0.7f), true);
    Engines(s, c, {{0, -0.44f}}, 0.045f);
    return s;
}

Shape Juggarnaut(Color c) {  // a broad armoured block with side pods
    Shape s;
    s.Polygon(Mirrored({{0, 0.42f},
                        {0.2f, 0.42f},
                        {0.28f, 0.3f},
                        {0.5f, 0.26f},
                        {0.5f, -0.3f},
                        {0.36f, -0.44f},
                        {0.2f, -0.36f},
                        {0, -0.44f}}),
              Shade(c, 0.5f));
    s.Polygon(Mirrored({{0, 0.36f}, {0.16f, 0.34f}, {0.24f, 0.1f}, {0.2f, -0.3f}, {0, -0.34f}}), c);
    // The pods do not touch the axis. Mirrored would join the two sides into one outline across
    // the hull, so each pod is its own polygon.
    s.Polygon({{-0.48f, 0.2f}, {-0.36f, 0.2f}, {-0.36f, -0.26f}, {-0.48f, -0.26f}}, Tint(c, 0.3f));
    s.Polygon({{0.36f, 0.2f}, {0.48f, 0.2f}, {0.48f, -0.26f}, {0.36f, -0.26f}}, Tint(c, 0.3f));
    s.Polygon(Mirrored({{0, 0.26f}, {0.1f, 0.2f}, {0.08f, 0.06f}, {0, 0.04f}}), Tint(c, 0.8f));
    Engines(s, c, {{-0.28f, -0.42f}, {0, -0.42f}, {0.28f, -0.42f}}, 0.05f);
    return s;
}

// `core` is the half width of the body inside a halo that always fills the picture: 0.22 gives a
// body 44% as wide as the sprite. It should stay below 0.5, where the halo ends.
Shape Bolt(Color c, float core) {  // a glowing shot: halo, body, white-hot core
    Shape s;
    s.Polygon(
        {{0, 0.5f}, {0.5f, 0.15f}, {0.5f, -0.35f}, {0, -0.5f}, {-0.5f, -0.35f}, {-0.5f, 0.15f}},
        {c.r, c.g, c.b, 0.45f}, true);
    // Uses palette::OwnShot instead of Tint so that the body keeps the colour that
    // PairsToTellApart checks against enemy shots.
    s.Polygon({{0, 0.46f}, {core, 0.2f}, {core, -0.3f}, {0, -0.4f}, {-core, -0.3f}, {-core, 0.2f}},
              palette::OwnShot(c), true);
    return s;
}

Shape Star() {
    Shape s;
    const Color gold = palette::kStarPickup;
    // The halo reaches 0.5 and the highest tip 0.46, so the glow shows beyond the points. Its
    // colour is derived from the palette's gold and follows any change there.
    s.Circle({0, 0}, 0.5f, {gold.r, gold.g * 0.95f, gold.b, 0.3f}, true);
    s.Polygon({{0, 0.46f},
               {0.11f, 0.15f},
               {0.44f, 0.14f},
               {0.17f, -0.06f},
               {0.27f, -0.38f},
               {0, -0.18f},
               {-0.27f, -0.38f},
               {-0.17f, -0.06f},
               {-0.44f, 0.14f},
               {-0.11f, 0.15f}},
              gold);
    s.Circle({0, 0.02f}, 0.08f, {1, 1, 0.8f, 1}, true);
    return s;
}

Shape TabletBorder() {  // two glowing rails at the sides of the tablet band
    Shape s;
    // The rails sit just inside the picture's sides, so the sprite width set in BuildArena decides
    // how far apart they stand, 0.98 of that width. Their thickness stretches with it.
    const Color rail{0.3f, 0.6f, 1, 0.5f};
    s.Line({{-0.49f, -0.5f}, {-0.49f, 0.5f}}, 0.012f, rail, true);
    s.Line({{0.49f, -0.5f}, {0.49f, 0.5f}}, 0.012f, rail, true);
    return s;
}

// Plain white so that the sprite's colour decides the tint, as MakeShip does with the ship's
// colour. The inner disc adds to the outer one and makes the middle brighter.
Shape Glow() {
    Shape s;
    s.Circle({0, 0}, 0.5f, {1, 1, 1, 0.25f}, true);
    s.Circle({0, 0}, 0.25f, {1, 1, 1, 0.45f}, true);
    return s;
}

const bool kRegistered = [] {
    using ship_tuning::kShips;
    // Silhouettes are tied to rows of kShips by position, while name and colour come from the row.
    // Reordering the table would therefore give ships each other's shapes.
    render::Shapes::Add(kShips[0].shape, Vangaurd(kShips[0].color));
    render::Shapes::Add(kShips[1].shape, Pheonix(kShips[1].color));
    render::Shapes::Add(kShips[2].shape, Termite(kShips[2].color));
    render::Shapes::Add(kShips[3].shape, Sparrow(kShips[3].color));
    render::Shapes::Add(kShips[4].shape, Juggarnaut(kShips[4].color));
    // Body half widths in the same row order as above: the slim Sparrow gets 0.16, the stout
    // Termite 0.3. A sixth ship needs an entry here and a higher loop limit.
    const float cores[5] = {0.22f, 0.2f, 0.3f, 0.16f, 0.22f};
    for (int i = 0; i < 5; ++i)
        render::Shapes::Add(kShips[i].bulletShape, Bolt(kShips[i].color, cores[i]));
    render::Shapes::Add("arena_star", Star());
    render::Shapes::Add("tablet_border", TabletBorder());
    render::Shapes::Add("ship_glow", Glow());
    return true;
}();

}  // namespace
