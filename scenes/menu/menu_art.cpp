/*
 * Builds the vector pictures of the menu: icons with fixed names, and card, button and pill
 * backgrounds made to size. The icons are registered once while the program's statics are
 * initialised; the backgrounds are built on the first request for a kind, tone and rounded size,
 * then found again by name in the shared shape library. Callers get back that name and use it as a
 * sprite. Shapes live in a unit square centred on zero that is stretched to the picture's size, so
 * radii and rim widths are fractions of the height and the aspect ratio is needed to keep corners
 * round.
 */
#include "scenes/menu/menu_art.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/render/shapes.h"
#include "scenes/art/rounded_rect.h"

namespace menu_art {

namespace {

using engine::Color;
using engine::Vec2;
using render::Shape;
using render::Shapes;

constexpr float kPi = 3.14159265358979f;
// Nearly white, so an icon can take a colour from its caller, as the hangar does with its gold and
// muted padlocks.
constexpr Color kInk{0.96f, 0.97f, 1.0f, 1};

// Corner radius and inset are fractions of the height. The corner detail is fixed here, so two
// outlines from this helper have matching points, which AddRim relies on when it pairs them by
// index.
std::vector<Vec2> RoundedRect(float aspect, float radius, float inset = 0) {
    return art::RoundedRect(aspect, radius, inset, 8, true);
}

// The rim between the outline of RoundedRect(aspect, radius) and the one `edge` inside it, as
// four simple bands (top, bottom and the two sides), so a card's face is not drawn twice: a
// software renderer pays for every pixel of every layer.
void AddRim(Shape& s, float aspect, float radius, float edge, engine::Color c) {
    std::vector<Vec2> outer = RoundedRect(aspect, radius);
    std::vector<Vec2> inner = RoundedRect(aspect, radius - edge, edge);
    // The outline holds four equal runs of points, one per corner, in the order top-right,
    // top-left, bottom-left, bottom-right. The indices below depend on that order.
    const size_t perCorner = outer.size() / 4;
    // Joins two neighbouring corners into one closed strip: forwards along the outer outline, then
    // back along the inner one. Without the reversal the strip would cross itself.
    auto band = [&](size_t fromCorner) {
        std::vector<Vec2> pts;
        for (size_t i = fromCorner * perCorner; i < (fromCorner + 2) * perCorner; ++i)
            pts.push_back(outer[i]);
        // The decrement sits in the test because the index is unsigned: the loop visits the last
        // point down to the first and still ends when the first is 0.
        for (size_t i = (fromCorner + 2) * perCorner; i-- > fromCorner * perCorner;)
            pts.push_back(inner[i]);
        s.Polygon(pts, c);
    };
    band(0);  // top-right and top-left corners with the top edge
    band(2);  // bottom-left and bottom-right with the bottom edge
    // The straight sides between the corners.
    const Vec2 oTopLeft = outer[2 * perCorner - 1], oBottomLeft = outer[2 * perCorner];
    const Vec2 iTopLeft = inner[2 * perCorner - 1], iBottomLeft = inner[2 * perCorner];
    s.Polygon({oTopLeft, oBottomLeft, iBottomLeft, iTopLeft}, c);
    const Vec2 oBottomRight = outer.back(), oTopRight = outer.front();
    const Vec2 iBottomRight = inner.back(), iTopRight = inner.front();
    s.Polygon({oBottomRight, oTopRight, iTopRight, iBottomRight}, c);
}

// The shine is white at a low alpha, laid over the face. Cards use it on the bright tones only,
// buttons on every tone, pills not at all.
struct ToneColors {
    Color rim, face, shine;
};

// Navy and Glass have translucent faces (alpha 0.97 and 0.78); the other tones are opaque, so
// nothing behind them shows through.
ToneColors Colors(Tone t) {
    switch (t) {
        case Tone::Navy:
            return {{0.30f, 0.48f, 0.90f, 1}, {0.06f, 0.09f, 0.20f, 0.97f}, {1, 1, 1, 0.04f}};
        case Tone::Glass:
            return {{0.55f, 0.68f, 1, 0.35f}, {0.05f, 0.08f, 0.18f, 0.78f}, {1, 1, 1, 0.03f}};
        case Tone::Blue:
            return {{0.10f, 0.26f, 0.58f, 1}, {0.22f, 0.50f, 0.95f, 1}, {1, 1, 1, 0.13f}};
        case Tone::Green:
            return {{0.08f, 0.42f, 0.18f, 1}, {0.20f, 0.76f, 0.34f, 1}, {1, 1, 1, 0.14f}};
        case Tone::Gold:
            return {{0.62f, 0.38f, 0.04f, 1}, {1.0f, 0.72f, 0.16f, 1}, {1, 1, 1, 0.16f}};
        case Tone::Grey:
            return {{0.20f, 0.23f, 0.32f, 1}, {0.34f, 0.39f, 0.50f, 1}, {1, 1, 1, 0.10f}};
        case Tone::Red:
            return {{0.50f, 0.10f, 0.10f, 1}, {0.90f, 0.28f, 0.26f, 1}, {1, 1, 1, 0.12f}};
        case Tone::Purple:
            return {{0.32f, 0.14f, 0.58f, 1}, {0.56f, 0.32f, 0.92f, 1}, {1, 1, 1, 0.13f}};
    }
    return {};
}

// The tone's numeric value is the index, so the names must stay in the order of the enumerators,
// and a new tone needs an entry here as well as in Colors.
const char* ToneName(Tone t) {
    constexpr const char* kNames[] = {"navy", "glass", "blue", "green",
                                      "gold", "grey",  "red",  "purple"};
    return kNames[static_cast<int>(t)];
}

// The name is the cache key, so it must hold everything that changes the picture. A green button
// of 640 by 140 becomes menu_button_green_640x140; sizes that round to the same whole units share
// one picture.
std::string SizedName(const char* kind, Vec2 size, Tone tone) {
    return std::string("menu_") + kind + "_" + ToneName(tone) + "_" +
           std::to_string(static_cast<int>(std::lround(size.x))) + "x" +
           std::to_string(static_cast<int>(std::lround(size.y)));
}

// A height of zero or less counts as square, which avoids a division by zero.
float Aspect(Vec2 size) {
    return size.y > 0 ? size.x / size.y : 1.f;
}

// Keeps a shape already registered under the name, so running the registration again changes
// nothing.
void AddOnce(const std::string& name, const Shape& shape) {
    if (!Shapes::Get(name)) Shapes::Add(name, shape);
}

Shape Gear() {
    Shape s;
    std::vector<Vec2> teeth;
    for (int i = 0; i < 16; ++i) {
        // Sixteen steps of 22.5 degrees alternate between the outer and inner radius, giving eight
        // teeth. Each step is flat for 20.25 degrees because of the 0.9 factor; the remaining 2.25
        // degrees become the sloping flank to the next one.
        float a = static_cast<float>(i) * kPi / 8 + kPi / 16;
        float r = i % 2 == 0 ? 0.46f : 0.34f;
        float da = kPi / 16 * 0.9f;
        teeth.push_back({r * std::cos(a - da), r * std::sin(a - da)});
        teeth.push_back({r * std::cos(a + da), r * std::sin(a + da)});
    }
    s.Polygon(teeth, kInk);
    // The hub is painted, not cut out: its colour matches the Navy face, so it reads as a hole on
    // a navy card but stays dark on other grounds. It must come after the teeth to lie on top.
    s.Circle({0, 0}, 0.15f, {0.06f, 0.09f, 0.2f, 1});
    return s;
}

Shape Chart() {
    Shape s;
    const float heights[] = {0.35f, 0.62f, 0.85f};
    for (int i = 0; i < 3; ++i) {
        float x = -0.33f + 0.27f * static_cast<float>(i);
        // Heights are measured from the common base at -0.42, so the three tops lie at -0.07, 0.2
        // and 0.43.
        float top = -0.42f + heights[i];
        s.Polygon({{x - 0.1f, -0.42f}, {x + 0.1f, -0.42f}, {x + 0.1f, top}, {x - 0.1f, top}}, kInk);
    }
    return s;
}

Shape Help() {
    Shape s;
    s.Line({{-0.2f, 0.2f},
            {-0.12f, 0.34f},
            {0.02f, 0.4f},
            {0.16f, 0.35f},
            {0.22f, 0.22f},
            {0.16f, 0.08f},
            {0.02f, -0.02f},
            {0, -0.14f}},
           0.12f, kInk);
    s.Circle({0, -0.34f}, 0.08f, kInk);
    return s;
}

Shape Podium() {
    Shape s;
    s.Polygon({{-0.15f, -0.42f}, {0.15f, -0.42f}, {0.15f, 0.12f}, {-0.15f, 0.12f}}, kInk);
    s.Polygon({{-0.46f, -0.42f}, {-0.17f, -0.42f}, {-0.17f, -0.05f}, {-0.46f, -0.05f}},
              {0.8f, 0.85f, 0.95f, 1});
    s.Polygon({{0.17f, -0.42f}, {0.46f, -0.42f}, {0.46f, -0.17f}, {0.17f, -0.17f}},
              {0.8f, 0.85f, 0.95f, 1});
    std::vector<Vec2> star;
    for (int i = 0; i < 10; ++i) {
        // Starting at a quarter turn puts the first of the five tips straight up, at 0.3 + 0.17 =
        // 0.47, just inside the square.
        float a = kPi / 2 + static_cast<float>(i) * kPi / 5;
        float r = i % 2 == 0 ? 0.17f : 0.07f;
        star.push_back({r * std::cos(a), 0.3f + r * std::sin(a)});
    }
    s.Polygon(star, {1, 0.82f, 0.25f, 1});
    return s;
}

Shape Flag() {
    Shape s;
    s.Polygon({{-0.34f, -0.46f}, {-0.24f, -0.46f}, {-0.24f, 0.44f}, {-0.34f, 0.44f}}, kInk);
    s.Polygon({{-0.24f, 0.44f}, {0.4f, 0.3f}, {0.12f, 0.16f}, {0.4f, 0.02f}, {-0.24f, 0.02f}},
              kInk);
    return s;
}

Shape Wrench() {
    Shape s;
    s.Line({{-0.3f, -0.3f}, {0.16f, 0.16f}}, 0.16f, kInk);
    s.Ring({0.22f, 0.22f}, 0.16f, 0.12f, kInk);
    s.Polygon({{0.22f, 0.22f}, {0.5f, 0.3f}, {0.3f, 0.5f}}, {0, 0, 0, 0});
    s.Circle({-0.32f, -0.32f}, 0.1f, kInk);
    return s;
}

Shape Cart() {
    Shape s;
    s.Line({{-0.46f, 0.34f}, {-0.3f, 0.34f}, {-0.18f, -0.16f}, {0.34f, -0.16f}}, 0.08f, kInk);
    s.Polygon({{-0.26f, 0.2f}, {0.44f, 0.2f}, {0.36f, -0.06f}, {-0.2f, -0.06f}}, kInk);
    s.Circle({-0.12f, -0.32f}, 0.08f, kInk);
    s.Circle({0.28f, -0.32f}, 0.08f, kInk);
    return s;
}

Shape Lock() {
    Shape s;
    s.Ring({0, 0.14f}, 0.2f, 0.09f, kInk);
    s.Polygon(RoundedRect(1.2f, 0.1f), kInk);
    // Squeezes the body, which fills the whole square at first, to 0.72 by 0.5 and lowers it to
    // between -0.43 and 0.07, over the lower part of the ring. The change hits every polygon added
    // so far, so any other polygon must be added after this loop.
    for (auto& part : s.parts)
        if (part.kind == render::ShapePart::Kind::Polygon)
            for (auto& p : part.points) p = {p.x * 0.72f, p.y * 0.5f - 0.18f};
    s.Circle({0, -0.16f}, 0.07f, {0.06f, 0.09f, 0.2f, 1});
    return s;
}

Shape Video() {
    Shape s;
    std::vector<Vec2> frame = RoundedRect(1.4f, 0.18f);
    // The scales 0.92 and 0.66 are in the ratio 1.4 that the outline was made for, so its corners
    // stay round. Change them together with that aspect.
    for (auto& p : frame) p = {p.x * 0.92f, p.y * 0.66f};
    s.Polygon(frame, kInk);
    s.Polygon({{-0.1f, -0.18f}, {0.22f, 0}, {-0.1f, 0.18f}}, {0.12f, 0.28f, 0.62f, 1});
    return s;
}

Shape Note() {
    Shape s;
    s.Circle({-0.2f, -0.26f}, 0.14f, kInk);
    s.Circle({0.26f, -0.16f}, 0.14f, kInk);
    // The two stems end inside the discs, close to their right edges at -0.06 and 0.40; a disc
    // that moves must take its stem along.
    s.Line({{-0.08f, -0.26f}, {-0.08f, 0.38f}, {0.38f, 0.46f}, {0.38f, -0.16f}}, 0.08f, kInk);
    return s;
}

Shape Speaker() {
    Shape s;
    s.Polygon({{-0.42f, -0.14f},
               {-0.22f, -0.14f},
               {0.04f, -0.38f},
               {0.04f, 0.38f},
               {-0.22f, 0.14f},
               {-0.42f, 0.14f}},
              kInk);
    s.Line({{0.16f, -0.16f}, {0.22f, 0}, {0.16f, 0.16f}}, 0.07f, kInk);
    s.Line({{0.28f, -0.3f}, {0.38f, 0}, {0.28f, 0.3f}}, 0.07f, kInk);
    return s;
}

Shape Vibrate() {
    Shape s;
    std::vector<Vec2> phone = RoundedRect(0.6f, 0.12f);
    // As with the video frame, the scales keep close to the outline's aspect: 0.5 / 0.86 is about
    // 0.58, against 0.6.
    for (auto& p : phone) p = {p.x * 0.5f, p.y * 0.86f};
    s.Polygon(phone, kInk);
    s.Line({{-0.3f, -0.2f}, {-0.36f, -0.1f}, {-0.3f, 0}, {-0.36f, 0.1f}, {-0.3f, 0.2f}}, 0.06f,
           kInk);
    s.Line({{0.3f, -0.2f}, {0.36f, -0.1f}, {0.3f, 0}, {0.36f, 0.1f}, {0.3f, 0.2f}}, 0.06f, kInk);
    return s;
}

Shape Eye() {  // an eye with a calm, half-closed lid
    Shape s;
    s.Polygon({{-0.44f, 0}, {-0.2f, 0.2f}, {0.2f, 0.2f}, {0.44f, 0}, {0.2f, -0.2f}, {-0.2f, -0.2f}},
              kInk);
    s.Circle({0, -0.02f}, 0.13f, {0.06f, 0.09f, 0.2f, 1});
    s.Line({{-0.44f, 0.06f}, {0, 0.26f}, {0.44f, 0.06f}}, 0.06f, kInk);
    return s;
}

Shape BigShot() {  // a small and a big bullet side by side
    Shape s;
    s.Polygon({{-0.26f, -0.2f},
               {-0.18f, -0.12f},
               {-0.18f, 0.16f},
               {-0.26f, 0.22f},
               {-0.34f, 0.16f},
               {-0.34f, -0.12f}},
              kInk);
    // Twice the width of the small bullet (0.32 against 0.16) and about twice its height (0.88
    // against 0.42).
    s.Polygon(
        {{0.16f, -0.44f}, {0.32f, -0.28f}, {0.32f, 0.3f}, {0.16f, 0.44f}, {0, 0.3f}, {0, -0.28f}},
        kInk);
    return s;
}

Shape Skull() {
    Shape s;
    s.Circle({0, 0.08f}, 0.34f, kInk);
    s.Polygon({{-0.2f, -0.38f}, {0.2f, -0.38f}, {0.2f, -0.12f}, {-0.2f, -0.12f}}, kInk);
    const Color hole{0.06f, 0.09f, 0.2f, 1};
    s.Circle({-0.13f, 0.06f}, 0.09f, hole);
    s.Circle({0.13f, 0.06f}, 0.09f, hole);
    s.Polygon({{0, -0.06f}, {0.05f, -0.15f}, {-0.05f, -0.15f}}, hole);
    return s;
}

// Both states share one geometry, so swapping the pictures only moves the knob and changes the
// colours. The proportions are those of a 220 by 100 picture; another ratio would distort the knob
// and the round ends.
Shape Switch(bool on) {
    constexpr float kAspect = 220.f / 100.f;
    Shape s;
    s.Polygon(RoundedRect(kAspect, 0.5f),
              on ? Color{0.12f, 0.50f, 0.24f, 1} : Color{0.16f, 0.18f, 0.26f, 1});
    s.Polygon(RoundedRect(kAspect, 0.45f, 0.05f),
              on ? Color{0.22f, 0.80f, 0.38f, 1} : Color{0.26f, 0.29f, 0.40f, 1});
    // Centres the knob in the round end of the track: with an aspect of 2.2 that is 0.27 to either
    // side, or 50 units from the end of a 220-unit switch.
    float x = on ? 0.5f - 0.5f / kAspect : -0.5f + 0.5f / kAspect;
    // The knob, drawn in the squashed unit square: a circle is wider than tall there.
    std::vector<Vec2> knob;
    for (int i = 0; i < 24; ++i) {
        float a = static_cast<float>(i) * 2 * kPi / 24;
        // Dividing the horizontal radius by the aspect gives 0.18 against 0.4 vertically; at 220
        // by 100 both come to 40 units, a true circle.
        knob.push_back({x + 0.4f / kAspect * std::cos(a), 0.4f * std::sin(a)});
    }
    s.Polygon(knob, {0.97f, 0.98f, 1, 1});
    return s;
}

}  // namespace

// Returns the sprite name, building the shape only if the library does not have it yet. A changed
// look under an unchanged name would therefore not replace a card that is already registered.
std::string Card(Vec2 size, Tone tone) {
    std::string name = SizedName("card", size, tone);
    if (Shapes::Get(name)) return name;
    const ToneColors c = Colors(tone);
    const float aspect = Aspect(size);
    // The rim is about 4 canvas units wide whatever the size; corners about 34 units round.
    const float edge = std::clamp(4.f / std::max(size.y, 1.f), 0.002f, 0.08f);
    // For a 260-unit height this gives a radius of 0.13 and a rim of 0.015. Below 68 units the
    // radius stays at 0.5, making the ends half circles, and below 50 units the rim stays at 0.08
    // and so gets thinner than 4 units.
    const float radius = std::clamp(34.f / std::max(size.y, 1.f), 0.02f, 0.5f);
    Shape s;
    // The face uses the same inset outline as the inner side of the rim, so the two meet without
    // overlapping. Taking the rim's width off the radius keeps the corners concentric.
    s.Polygon(RoundedRect(aspect, radius - edge, edge), c.face);
    AddRim(s, aspect, radius, edge, c.rim);
    // A shine along the top, on the bright tones only (on the dark ones it would not show,
    // and would still cost a layer of pixels).
    if (tone != Tone::Navy && tone != Tone::Glass) {
        std::vector<Vec2> top = RoundedRect(aspect, radius - edge, edge);
        const float from = 0.5f - std::min(0.5f, 90.f / std::max(size.y, 1.f));
        // Points below the line are lifted onto it, which flattens the outline into a strip along
        // the top with the card's own corners. At 260 units high it starts at 0.15; at 180 or less
        // it covers the upper half.
        for (auto& p : top) p.y = std::max(p.y, from);
        s.Polygon(top, c.shine);
    }
    Shapes::Add(name, s);
    return name;
}

// Sets the sprite for either kind of card, but the colour only for large ones; a small card keeps
// whatever colour the image already has.
void StyleCard(ui::Image& image, Vec2 size, Tone tone) {
    // Cards up to this size (canvas units) stay pictures: at phone size they are painted once
    // into the atlas and drawn as one quad.
    constexpr float kPictureLimit = 600;
    // Both sides must fit: 600 by 600 is still a picture, while 760 by 100 becomes a panel because
    // of its width.
    if (size.x <= kPictureLimit && size.y <= kPictureLimit) {
        image.sprite = Card(size, tone);
        return;
    }
    image.sprite = "menu_plain_card";  // not a picture: the canvas draws a rounded panel
    // The dark tones a little lighter than the picture's face, which has a rim to stand out.
    switch (tone) {
        case Tone::Navy:
            image.color = {0.075f, 0.11f, 0.24f, 0.97f};
            break;
        case Tone::Glass:
            image.color = {0.12f, 0.17f, 0.34f, 0.62f};
            break;
        default:
            image.color = Colors(tone).face;
            break;
    }
}

// Cached by name like Card, but the rim is a whole layer under the face instead of a band. With a
// translucent tone such as Glass the rim colour therefore also shows through the face.
std::string ButtonFace(Vec2 size, Tone tone) {
    std::string name = SizedName("button", size, tone);
    if (Shapes::Get(name)) return name;
    const ToneColors c = Colors(tone);
    const float aspect = Aspect(size);
    // A 140-unit button gets a radius of 0.29 and a rim of 0.05. At 80 units or less the ends
    // become half circles.
    const float radius = std::clamp(40.f / std::max(size.y, 1.f), 0.1f, 0.5f);
    const float edge = std::clamp(7.f / std::max(size.y, 1.f), 0.02f, 0.1f);
    Shape s;
    s.Polygon(RoundedRect(aspect, radius), c.rim);
    s.Polygon(RoundedRect(aspect, radius - edge, edge), c.face);
    std::vector<Vec2> top = RoundedRect(aspect, radius - edge, edge);
    // A fixed fraction, unlike the card's: the shine starts just above the middle at any height.
    for (auto& p : top) p.y = std::max(p.y, 0.06f);
    s.Polygon(top, c.shine);
    Shapes::Add(name, s);
    return name;
}

// The radius is always half the height, so the ends are half circles and a square size, such as
// the hangar's 190 by 190 padlock badge, gives a full disc.
std::string Pill(Vec2 size, Tone tone) {
    std::string name = SizedName("pill", size, tone);
    if (Shapes::Get(name)) return name;
    const ToneColors c = Colors(tone);
    const float aspect = Aspect(size);
    const float edge = std::clamp(4.f / std::max(size.y, 1.f), 0.01f, 0.1f);
    Shape s;
    s.Polygon(RoundedRect(aspect, 0.5f), c.rim);
    s.Polygon(RoundedRect(aspect, 0.5f - edge, edge), c.face);
    Shapes::Add(name, s);
    return name;
}

}  // namespace menu_art

// Parts are drawn in the order they are added, so within each block the background comes before
// the strokes on it. Each shape is built even when its name is taken; only the adding is skipped.
void RegisterMenuArt() {
    using namespace menu_art;
    using render::Shape;
    using render::Shapes;
    {
        Shape s;
        for (float y : {-0.28f, 0.f, 0.28f}) s.Line({{-0.34f, y}, {0.34f, y}}, 0.12f, kInk);
        AddOnce(kMenu, s);
    }
    {
        Shape s;
        s.Line({{0.32f, 0}, {-0.26f, 0}}, 0.12f, kInk);
        s.Line({{0.02f, 0.3f}, {-0.3f, 0}, {0.02f, -0.3f}}, 0.12f, kInk);
        AddOnce(kBack, s);
    }
    {
        Shape s;
        s.Line({{-0.28f, -0.28f}, {0.28f, 0.28f}}, 0.13f, kInk);
        s.Line({{-0.28f, 0.28f}, {0.28f, -0.28f}}, 0.13f, kInk);
        AddOnce(kClose, s);
    }
    {
        Shape s;
        s.Circle({0, 0}, 0.48f, {0.12f, 0.50f, 0.24f, 1});
        s.Circle({0, 0}, 0.42f, {0.24f, 0.82f, 0.40f, 1});
        s.Line({{-0.22f, 0}, {0.22f, 0}}, 0.12f, kInk);
        s.Line({{0, -0.22f}, {0, 0.22f}}, 0.12f, kInk);
        AddOnce(kPlus, s);
    }
    AddOnce(kGear, Gear());
    AddOnce(kChart, Chart());
    AddOnce(kHelp, Help());
    AddOnce(kPodium, Podium());
    AddOnce(kFlag, Flag());
    AddOnce(kWrench, Wrench());
    AddOnce(kCart, Cart());
    AddOnce(kLock, Lock());
    AddOnce(kVideo, Video());
    AddOnce(kNote, Note());
    AddOnce(kSpeaker, Speaker());
    AddOnce(kVibrate, Vibrate());
    AddOnce(kEye, Eye());
    AddOnce(kBigShot, BigShot());
    AddOnce(kSkull, Skull());
    AddOnce(kSwitchOn, Switch(true));
    AddOnce(kSwitchOff, Switch(false));
    {
        // The proportions of a 600 by 36 bar, where the 0.08 inset is a border of about 3 units.
        // At another ratio the round ends stretch with the picture.
        constexpr float kAspect = 600.f / 36.f;
        Shape s;
        s.Polygon(RoundedRect(kAspect, 0.5f), {0.02f, 0.03f, 0.08f, 0.9f});
        s.Polygon(RoundedRect(kAspect, 0.42f, 0.08f), {0.14f, 0.17f, 0.28f, 1});
        AddOnce(kBarBack, s);
    }
    {
        Shape s;
        s.Glow({0, 0}, 0.5f, {0.35f, 0.6f, 1, 0.5f});
        AddOnce(kGlow, s);
    }
    {
        Shape s;
        s.Polygon({{-0.5f, 0}, {0, 0.3f}, {0.5f, 0}, {0, -0.3f}}, {0.35f, 0.9f, 1, 0.8f});
        s.Polygon({{-0.3f, 0}, {0, 0.12f}, {0.3f, 0}, {0, -0.12f}}, {1, 1, 1, 0.9f});
        AddOnce(kTitle, s);
    }
}

// Runs the registration during static initialisation; the comma expression discards the call's
// void result and yields true. It may not rely on statics of other source files being ready, as
// their order is not fixed.
[[maybe_unused]] static const bool kMenuArt = (RegisterMenuArt(), true);
