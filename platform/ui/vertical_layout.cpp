/*
 * Each LateUpdate walks the children in order with a running distance from the top and rewrites
 * their anchors, position and width, reading only their heights.
 */
#include "platform/ui/vertical_layout.h"

#include "platform/engine/game_object.h"
#include "platform/ui/rect_transform.h"

namespace ui {

REGISTER_COMPONENT(VerticalLayout);

void VerticalLayout::Reflect(reflect::Builder<VerticalLayout>& b) {
    b.field("padding", &VerticalLayout::padding).field("spacing", &VerticalLayout::spacing);
}

void VerticalLayout::Arrange() {
    float y = padding;
    bool first = true;
    for (const engine::ObjectRef& ref : gameObject().children()) {
        engine::GameObject* child = ref.get();
        if (!child || !child->activeSelf() || child->destroyed()) continue;
        auto* rt = child->GetComponent<RectTransform>();
        if (!rt) continue;
        if (!first) y += spacing;
        first = false;
        rt->anchorMin = {0, 1};
        rt->anchorMax = {1, 1};
        rt->pivot = {0.5f, 1};
        // With padding 10, spacing 5 and heights 40 and 60, the children go to -10 and -55 and the
        // object becomes 125 high.
        rt->anchoredPosition = {0, -y};
        rt->sizeDelta.x = -2 * padding;
        y += rt->sizeDelta.y;
    }
    if (auto* own = gameObject().GetComponent<RectTransform>()) own->sizeDelta.y = y + padding;
}

}  // namespace ui
