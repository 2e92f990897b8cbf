/*
 * Builds a notice as a small canvas tree and keeps it in place until its time is up. ShowNotice
 * destroys any earlier notice, creates the root, an edge image, a strip image and the text line
 * under the strip, then attaches the NoticeOverlay that refers to the edge and strip. From then on
 * Update calls Place to move both images to the active NoticeSpot, or to the default place without
 * one, and destroys the root once the unscaled time reaches hideAt.
 */
#include "platform/ui/notice_overlay.h"

#include <utility>
#include <vector>

#include "platform/engine/game_object.h"
#include "platform/engine/time.h"
#include "platform/engine/world.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/widgets.h"

namespace ui {

namespace {

constexpr const char* kObjectName = "Notice";
// A strip across the screen below the top band, where the game keeps its score and bars.
constexpr engine::Vec2 kStripAnchor{0.5f, 1};
// On the 1920-high canvas this puts the strip's centre at y 1480, so it covers 1395 to 1565.
constexpr engine::Vec2 kStripPosition{0, -440};
constexpr engine::Vec2 kStripSize{1000, 170};
constexpr engine::Color kStripColor{0.05f, 0.06f, 0.12f, 0.88f};
constexpr engine::Color kEdgeColor{0.95f, 0.72f, 0.25f, 1};
constexpr engine::Color kTextColor{1, 0.95f, 0.85f, 1};
constexpr float kFontSize = 40;

}  // namespace

REGISTER_COMPONENT(NoticeOverlay);
REGISTER_COMPONENT(NoticeSpot);

void NoticeOverlay::Reflect(reflect::Builder<NoticeOverlay>& b) {
    b.field("text", &NoticeOverlay::text);
}

void NoticeSpot::Reflect(reflect::Builder<NoticeSpot>&) {}

void NoticeOverlay::Update() {
    if (engine::Time::unscaledTime >= hideAt) {
        engine::Destroy(object());
        return;
    }
    if (const engine::World* w = engine::World::current) Place(*w);
}

void NoticeOverlay::Place(const engine::World& world) {
    engine::Vec2 anchor = kStripAnchor, position = kStripPosition;
    for (auto* c : world.OfClass<NoticeSpot>())
        if (c && c->gameObject().activeInHierarchy()) {  // the last one made wins
            anchor = static_cast<NoticeSpot*>(c)->anchor;
            position = static_cast<NoticeSpot*>(c)->position;
        }
    // The edge shares the strip's centre but is 8 units larger each way, 1008 x 178 against 1000 x
    // 170, which leaves a border of 4 units on each side.
    if (auto* e = edge ? edge->GetComponent<RectTransform>() : nullptr)
        e->Place(anchor, position, {kStripSize.x + 8, kStripSize.y + 8});
    if (auto* s = strip ? strip->GetComponent<RectTransform>() : nullptr)
        s->Place(anchor, position, kStripSize);
}

engine::ObjectRef ShowNotice(engine::World& world, std::string text, float seconds) {
    // The refs are gathered first so that nothing is destroyed while the loop still walks the
    // world's overlays.
    std::vector<engine::ObjectRef> shown;
    for (auto* c : world.OfClass<NoticeOverlay>())
        if (c) shown.push_back(c->object());
    for (auto ref : shown) world.DestroyImmediate(ref);

    engine::GameObject& root = world.CreateObject(kObjectName);
    root.AddComponent<Canvas>().sortingOrder = NoticeOverlay::kSortingOrder;
    root.AddComponent<RectTransform>().Stretch();

    // Made before the strip, because later siblings are drawn on top.
    engine::GameObject& edge = world.CreateObject("Edge", "Untagged", &root);
    edge.AddComponent<RectTransform>().Place(kStripAnchor, kStripPosition,
                                             {kStripSize.x + 8, kStripSize.y + 8});
    edge.AddComponent<Image>().color = kEdgeColor;

    engine::GameObject& strip = world.CreateObject("Strip", "Untagged", &root);
    strip.AddComponent<RectTransform>().Place(kStripAnchor, kStripPosition, kStripSize);
    strip.AddComponent<Image>().color = kStripColor;

    engine::GameObject& line = world.CreateObject("Line", "Untagged", &strip);
    line.AddComponent<RectTransform>().Stretch(24);
    auto& label = line.AddComponent<Text>();
    label.text = text;
    label.fontSize = kFontSize;
    label.color = kTextColor;

    auto& notice = root.AddComponent<NoticeOverlay>();
    notice.text = std::move(text);
    notice.hideAt = engine::Time::unscaledTime + seconds;
    notice.edge = edge.ref();
    notice.strip = strip.ref();
    // Needs the two refs set above. Placing now keeps the strip from showing at the default place
    // until the first Update when a spot is active.
    notice.Place(world);
    return root.ref();
}

}  // namespace ui
