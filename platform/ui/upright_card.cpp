/*
 * Builds and removes the turned-phone card as a tree of UI objects: a canvas root carrying the
 * marker component, a full-screen shade under it, and the card's pieces nested under the shade.
 * The marker in the world is the one record of whether the card is shown, so asking for the same
 * state again changes nothing. Hiding destroys the root instead of switching it off, and the next
 * showing builds everything anew.
 */
#include "platform/ui/upright_card.h"

#include <vector>

#include "platform/engine/game_object.h"
#include "platform/engine/world.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/widgets.h"

namespace ui {

namespace {

// Sized for a screen lying on its side, where the canvas is 1920 units tall: the words are
// about 30 CSS pixels high on a phone.
constexpr engine::Vec2 kCardSize{2600, 820};
constexpr float kFontSize = 150;
constexpr engine::Vec2 kPhoneSize{190, 330};
constexpr engine::Color kShade{0.01f, 0.015f, 0.05f, 0.82f};
constexpr engine::Color kCardColor{0.06f, 0.08f, 0.17f, 0.97f};
constexpr engine::Color kEdgeColor{0.35f, 0.58f, 1, 1};
constexpr engine::Color kTextColor{1, 0.95f, 0.85f, 1};
constexpr const char* kPanel = "upright.panel";  // no picture of that name: a rounded panel

// Makes one coloured picture anchored at the middle of `parent`, so `pos` is the offset between
// the two centres.
engine::GameObject& Piece(engine::World& w, const char* name, engine::GameObject& parent,
                          engine::Vec2 pos, engine::Vec2 size, engine::Color color,
                          const char* sprite = kPanel) {
    engine::GameObject& o = w.CreateObject(name, "Untagged", &parent);
    o.AddComponent<RectTransform>().Place({0.5f, 0.5f}, pos, size);
    auto& image = o.AddComponent<Image>();
    image.sprite = sprite;
    image.color = color;
    return o;
}

}  // namespace

REGISTER_COMPONENT(UprightCard);

void UprightCard::Reflect(reflect::Builder<UprightCard>&) {}

bool UprightCardShown(const engine::World& world) {
    for (auto* c : world.OfClass<UprightCard>())
        if (c) return true;
    return false;
}

void ShowUprightCard(engine::World& world, bool shown) {
    if (!shown) {
        std::vector<engine::ObjectRef> cards;
        // The roots are gathered first and destroyed afterwards, so that the walk over the class's
        // components does not run while they are being removed.
        for (auto* c : world.OfClass<UprightCard>())
            if (c) cards.push_back(c->object());
        for (auto ref : cards) world.DestroyImmediate(ref);
        return;
    }
    if (UprightCardShown(world)) return;

    engine::GameObject& root = world.CreateObject("UprightCard");
    root.AddComponent<Canvas>().sortingOrder = UprightCard::kSortingOrder;
    root.AddComponent<RectTransform>().Stretch();
    root.AddComponent<UprightCard>();

    // The shade holds back every touch from what stands still behind it.
    engine::GameObject& shade = world.CreateObject("Shade", "Untagged", &root);
    auto& rt = shade.AddComponent<RectTransform>().Stretch();
    rt.fillsScreen = true;
    auto& dim = shade.AddComponent<Image>();
    dim.sprite = "rect";
    dim.color = kShade;
    dim.raycastTarget = true;

    // Ten units larger than the card each way, 2610 by 830, which leaves a rim of 5 units on every
    // side; it is made before the card, which covers its middle.
    Piece(world, "Edge", shade, {0, 0}, {kCardSize.x + 10, kCardSize.y + 10}, kEdgeColor);
    engine::GameObject& card = Piece(world, "Card", shade, {0, 0}, kCardSize, kCardColor);
    // A phone standing upright: its body, its screen.
    engine::GameObject& phone = Piece(world, "Phone", card, {0, 150}, kPhoneSize, kEdgeColor);
    // The screen is 154 by 260 inside a body of 190 by 330: 18 units of body show at each side and
    // 35 at top and bottom.
    Piece(world, "PhoneScreen", phone, {0, 0}, {kPhoneSize.x - 36, kPhoneSize.y - 70}, kCardColor,
          "rect");

    engine::GameObject& line = world.CreateObject("Line", "Untagged", &card);
    // The words' box covers -330 to -110 from the card's middle and the phone -15 to 315, so they
    // stay apart and inside the card's 410 either way.
    line.AddComponent<RectTransform>().Place({0.5f, 0.5f}, {0, -220}, {kCardSize.x - 100, 220});
    auto& label = line.AddComponent<Text>();
    label.text = UprightCard::kText;
    label.fontSize = kFontSize;
    label.color = kTextColor;
    label.bold = true;
}

}  // namespace ui
