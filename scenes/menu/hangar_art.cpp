/*
 * Draws the hangar's icons, bar fill and pedestal as vector shapes and adds them to the shape
 * library, where the screen's pictures find them by name. Coordinates stay within half a unit of
 * the origin and stretch to the picture's size, so the bar must allow for its final proportions.
 * Register does the adding; the helpers only build and return geometry.
 */
#include "scenes/menu/hangar_art.h"

#include <cmath>
#include <vector>

#include "platform/render/shapes.h"

namespace hangar_art {

namespace {

using engine::Color;
using engine::Vec2;
using render::Shape;

constexpr Color kInk{0.96f, 0.97f, 1.0f, 1};
constexpr float kPi = 3.14159265358979f;

Shape Chevron(float direction) {  // direction +1 points right, -1 left
    Shape s;
    s.Line({{-0.14f * direction, 0.3f}, {0.16f * direction, 0}, {-0.14f * direction, -0.3f}}, 0.13f,
           kInk);
    return s;
}

Shape Rate() {
    Shape s;
    for (float y : {-0.26f, 0.02f, 0.3f})
        s.Line({{-0.3f, y - 0.16f}, {0, y + 0.08f}, {0.3f, y - 0.16f}}, 0.11f, kInk);
    return s;
}

Shape Burst() {
    std::vector<Vec2> pts;
    constexpr int kPoints = 8;
    for (int i = 0; i < kPoints * 2; ++i) {
        float a = kPi / 2 + i * kPi / kPoints;
        // Even steps are tips and odd ones notches: i = 0 gives the top tip (0, 0.48), i = 1 a
        // notch at radius 0.22.
        float r = i % 2 == 0 ? 0.48f : 0.22f;
        pts.push_back({r * std::cos(a), r * std::sin(a)});
    }
    Shape s;
    s.Polygon(pts, kInk);
    s.Circle({0, 0}, 0.12f, {1, 1, 1, 0.6f});
    return s;
}

// A rounded bar stretched to `aspect` (width over height), corners kept round.
std::vector<Vec2> Bar(float aspect, float inset) {
    std::vector<Vec2> pts;
    // Dividing x distances by aspect cancels the later stretch: at 560 x 30 with inset 0.08, r is
    // 0.42 and rx 0.0225, both 12.6 units.
    const float r = 0.5f - inset, rx = r / aspect, cx = 0.5f - inset / aspect - rx;
    constexpr int kSteps = 10;
    for (int i = 0; i <= kSteps; ++i) {
        float a = -kPi / 2 + i * kPi / kSteps;
        pts.push_back({cx + rx * std::cos(a), r * std::sin(a)});
    }
    // Starts at the top, where the right cap ended, so joining the arcs forms the straight sides.
    for (int i = 0; i <= kSteps; ++i) {
        float a = kPi / 2 + i * kPi / kSteps;
        pts.push_back({-cx + rx * std::cos(a), r * std::sin(a)});
    }
    return pts;
}

Shape Pedestal() {
    Shape s;
    auto ellipse = [](float rx, float ry, float y) {
        std::vector<Vec2> pts;
        for (int i = 0; i < 40; ++i) {
            float a = i * 2 * kPi / 40;
            pts.push_back({rx * std::cos(a), y + ry * std::sin(a)});
        }
        return pts;
    };
    s.Glow({0, 0}, 0.5f, {0.3f, 0.55f, 1, 0.35f});
    s.Polygon(ellipse(0.48f, 0.3f, -0.04f), {0.05f, 0.08f, 0.18f, 0.95f});
    // Sits higher than the dark ellipse, whose bottom reaches -0.34 against -0.24 here, leaving a
    // rim visible below.
    s.Polygon(ellipse(0.46f, 0.26f, 0.02f), {0.16f, 0.24f, 0.46f, 1});
    s.Polygon(ellipse(0.38f, 0.18f, 0.04f), {0.09f, 0.14f, 0.30f, 1});
    return s;
}

}  // namespace

void Register() {
    render::Shapes::Add(kArrowLeft, Chevron(-1));
    render::Shapes::Add(kArrowRight, Chevron(1));
    render::Shapes::Add(kRate, Rate());
    render::Shapes::Add(kDamage, Burst());
    {
        Shape s;
        s.Polygon(Bar(560.f / 30.f, 0.08f), kInk);
        render::Shapes::Add(kBarFill, s);
    }
    render::Shapes::Add(kPedestal, Pedestal());
    {
        Shape s;
        s.Circle({0, 0}, 0.5f, kInk);
        render::Shapes::Add(kDot, s);
    }
}

}  // namespace hangar_art
