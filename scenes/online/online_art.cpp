/*
 * Draws the online board's pictures and adds them to the shape library under the names in
 * online_art.h. Each picture is a Shape built from layers in order, so a later polygon, circle or
 * line covers an earlier one. Points lie in a unit box around the origin: x is a fraction of the
 * picture's width and y of its height, so RoundedRect needs the aspect ratio to keep its corners
 * round. RegisterOnlineArt runs at static initialisation through kOnlineArt and again from
 * BuildOnlineScene, adding the same drawings under the same names.
 */
#include "scenes/online/online_art.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/render/shapes.h"
#include "scenes/art/rounded_rect.h"

namespace {

using art::RoundedRect;
using engine::Color;
using engine::Vec2;
using render::Shape;
using render::Shapes;

constexpr float kPi = 3.14159265358979f;

Shape Key(float aspect, Color face) {
    Shape s;
    s.Polygon(RoundedRect(aspect, 0.16f), {0.02f, 0.03f, 0.08f, 1});          // shadow
    s.Polygon(RoundedRect(aspect, 0.15f, 0.035f), {0.42f, 0.52f, 0.78f, 1});  // rim
    s.Polygon(RoundedRect(aspect, 0.13f, 0.055f), face);                      // face
    // The light upper part reuses the face's outline. Each point below 0.1 is lifted to 0.1, so
    // the bottom edge at -0.445 lands there and the rounded top at 0.445 stays, leaving a
    // flat-bottomed band.
    std::vector<Vec2> top = RoundedRect(aspect, 0.13f, 0.055f);
    for (auto& p : top) p.y = std::max(p.y, 0.1f);
    s.Polygon(top, {1, 1, 1, 0.07f});
    return s;
}

}  // namespace

void RegisterOnlineArt() {
    {
        // The run's card colours, with corners of about 60 units on the tall board.
        constexpr float kAspect = 1010.f / 1700.f;
        Shape card;
        card.Polygon(RoundedRect(kAspect, 0.036f), {0.36f, 0.58f, 0.98f, 1});
        // Insets are fractions of the height: 0.006 of 1700 is about 10 units, the width of blue
        // rim left showing around the dark face.
        card.Polygon(RoundedRect(kAspect, 0.03f, 0.006f), {0.07f, 0.10f, 0.22f, 0.97f});
        Shapes::Add(online_art::kBoardCard, card);
    }
    // Shared by the row and its highlight, which must have the same outline because the highlight
    // is stretched over the whole row.
    constexpr float kRowAspect = 940.f / 118.f;
    {
        Shape row;
        row.Polygon(RoundedRect(kRowAspect, 0.22f), {0.30f, 0.42f, 0.72f, 0.55f});
        row.Polygon(RoundedRect(kRowAspect, 0.2f, 0.025f), {0.06f, 0.09f, 0.2f, 0.94f});
        Shapes::Add(online_art::kRow, row);
    }
    {
        // Drawn in the colour of the rank: a bright rim, a faint wash and a bar on the left.
        Shape glow;
        glow.Polygon(RoundedRect(kRowAspect, 0.22f), {1, 1, 1, 1});
        glow.Polygon(RoundedRect(kRowAspect, 0.18f, 0.05f), {0.05f, 0.06f, 0.12f, 0.9f});
        glow.Polygon(RoundedRect(kRowAspect, 0.18f, 0.05f), {1, 1, 1, 0.16f});
        // The inset 0.05 is a fraction of the height, while x counts in widths, hence the
        // division: 0.05 / 7.97 is 0.0063, or 5.9 of 940 units, the same as 0.05 of 118. The bar
        // so starts where the inner face starts.
        const float bar = 0.5f - 0.05f / kRowAspect;
        glow.Polygon({{-bar, -0.3f}, {-bar + 0.012f, -0.3f}, {-bar + 0.012f, 0.3f}, {-bar, 0.3f}},
                     {1, 1, 1, 1});
        Shapes::Add(online_art::kRowHighlight, glow);
    }
    {
        Shape photo;
        photo.Polygon(RoundedRect(1, 0.18f), {0.16f, 0.22f, 0.38f, 1});
        photo.Circle({0, 0.12f}, 0.19f, {0.55f, 0.64f, 0.84f, 1});
        std::vector<Vec2> shoulders;
        // Half an ellipse from right to left in 17 points: it starts at (0.33, -0.42), peaks at
        // (0, -0.12) for i = 8 and ends at (-0.33, -0.42). The closing edge makes the flat bottom.
        for (int i = 0; i <= 16; ++i) {
            float a = kPi * static_cast<float>(i) / 16;
            shoulders.push_back({0.33f * std::cos(a), -0.42f + 0.3f * std::sin(a)});
        }
        photo.Polygon(shoulders, {0.55f, 0.64f, 0.84f, 1});
        Shapes::Add(online_art::kPhotoStandIn, photo);
    }
    {
        // Over the square photo: its corners rounded off in the row's colour, and a thin rim.
        Shape frame;
        // The same red, green and blue as the inner face of kRow; change both together, or the
        // photo's corners show as patches on the row.
        const Color face{0.06f, 0.09f, 0.2f, 1};
        constexpr float r = 0.18f;
        // Counter-clockwise from the top right, because the index also picks the arc below: corner
        // c covers the angles from c to c + 1 quarter turns.
        const Vec2 corners[] = {{0.5f, 0.5f}, {-0.5f, 0.5f}, {-0.5f, -0.5f}, {0.5f, -0.5f}};
        for (int c = 0; c < 4; ++c) {
            const Vec2 k = corners[c];
            // Moves from the corner towards the middle by r on both axes: (0.5, 0.5) gives (0.32,
            // 0.32). The arc then runs from (0.5, 0.32) to (0.32, 0.5), and the wedge fills what
            // lies between it and the corner.
            const Vec2 centre{k.x - std::copysign(r, k.x), k.y - std::copysign(r, k.y)};
            std::vector<Vec2> wedge{k};
            for (int i = 0; i <= 6; ++i) {
                float a = (static_cast<float>(c) + static_cast<float>(i) / 6) * (kPi / 2);
                wedge.push_back({centre.x + r * std::cos(a), centre.y + r * std::sin(a)});
            }
            frame.Polygon(wedge, face);
        }
        // The inset is half the line's width of 0.03, which keeps the stroke's outer side on the
        // picture's edge. The first point is repeated to close the outline.
        std::vector<Vec2> edge = RoundedRect(1, r, 0.015f);
        edge.push_back(edge.front());
        frame.Line(edge, 0.03f, {0.42f, 0.55f, 0.9f, 1});
        Shapes::Add(online_art::kPhotoFrame, frame);
    }
    {
        Shape close;
        close.Circle({0, 0}, 0.48f, {0.36f, 0.58f, 0.98f, 1});
        close.Circle({0, 0}, 0.43f, {0.10f, 0.14f, 0.30f, 1});
        close.Line({{-0.17f, -0.17f}, {0.17f, 0.17f}}, 0.09f, {1, 1, 1, 1});
        close.Line({{-0.17f, 0.17f}, {0.17f, -0.17f}}, 0.09f, {1, 1, 1, 1});
        Shapes::Add(online_art::kClose, close);
    }
    {
        constexpr float kAspect = 820.f / 130.f;
        Shape field;
        field.Polygon(RoundedRect(kAspect, 0.2f), {0.35f, 0.9f, 1, 1});
        field.Polygon(RoundedRect(kAspect, 0.17f, 0.04f), {0.02f, 0.03f, 0.08f, 1});
        Shapes::Add(online_art::kField, field);
    }
    {
        // A rosette: a ring of twelve points around a disc, and a tick across it. Drawn white
        // over a colour of its own, so a row may tint it.
        Shape mark;
        std::vector<Vec2> rosette;
        // One point every 15 degrees, with even ones at radius 0.5 and odd ones at 0.42: twelve
        // tips and twelve notches.
        for (int i = 0; i < 24; ++i) {
            const float a = kPi * static_cast<float>(i) / 12;
            const float r = i % 2 == 0 ? 0.5f : 0.42f;
            rosette.push_back({r * std::cos(a), r * std::sin(a)});
        }
        mark.Polygon(rosette, {1, 1, 1, 1});
        mark.Circle({0, 0}, 0.36f, {0.05f, 0.32f, 0.26f, 1});
        mark.Line({{-0.18f, 0.0f}, {-0.05f, -0.14f}, {0.2f, 0.16f}}, 0.09f, {1, 1, 1, 1});
        Shapes::Add(online_art::kVerifiedMark, mark);
    }
    Shapes::Add(online_art::kWatchButton, Key(130.f / 80.f, {0.16f, 0.36f, 0.62f, 1}));
    Shapes::Add(online_art::kKey, Key(98.f / 118.f, {0.14f, 0.19f, 0.36f, 1}));
    Shapes::Add(online_art::kKeyWide, Key(200.f / 118.f, {0.22f, 0.28f, 0.48f, 1}));
    Shapes::Add(online_art::kKeySpace, Key(500.f / 118.f, {0.14f, 0.19f, 0.36f, 1}));
    {
        Shape back;
        const Color white{1, 1, 1, 1};
        back.Polygon({{-0.46f, 0}, {-0.18f, 0.3f}, {0.44f, 0.3f}, {0.44f, -0.3f}, {-0.18f, -0.3f}},
                     white);
        back.Line({{-0.02f, -0.13f}, {0.24f, 0.13f}}, 0.08f, {0.14f, 0.19f, 0.36f, 1});
        back.Line({{-0.02f, 0.13f}, {0.24f, -0.13f}}, 0.08f, {0.14f, 0.19f, 0.36f, 1});
        Shapes::Add(online_art::kBackspaceIcon, back);
    }
    {
        Shape shift;
        shift.Polygon({{0, 0.44f},
                       {0.4f, 0.02f},
                       {0.18f, 0.02f},
                       {0.18f, -0.42f},
                       {-0.18f, -0.42f},
                       {-0.18f, 0.02f},
                       {-0.4f, 0.02f}},
                      {1, 1, 1, 1});
        Shapes::Add(online_art::kShiftIcon, shift);
    }
    {
        Shape person;
        person.Circle({0, 0.2f}, 0.2f, {1, 1, 1, 1});
        std::vector<Vec2> body;
        // Both radii are 0.38, so this is a true half circle. Its top at -0.06 stays below the
        // head, which ends at 0.
        for (int i = 0; i <= 16; ++i) {
            float a = kPi * static_cast<float>(i) / 16;
            body.push_back({0.38f * std::cos(a), -0.44f + 0.38f * std::sin(a)});
        }
        person.Polygon(body, {1, 1, 1, 1});
        Shapes::Add(online_art::kPersonIcon, person);
    }
}

// The comma expression runs the registration for its effect and yields true for the constant. It
// happens during static initialisation, so Shapes::Add has to work before main starts.
[[maybe_unused]] static const bool kOnlineArt = (RegisterOnlineArt(), true);
