/*
 * Turns a back key press into a click by walking the last layout's hit targets from the top down.
 * The first marked, interactable button whose centre is uncovered is clicked, and the walk ends
 * there.
 */
#include "platform/ui/back_control.h"

#include "platform/engine/game_object.h"
#include "platform/ui/canvas_drawer.h"
#include "platform/ui/widgets.h"

namespace ui {

REGISTER_COMPONENT(BackControl);

namespace {

bool Inside(const HitTarget& h, float x, float y) {
    return x >= h.x0 && x <= h.x1 && y >= h.y0 && y <= h.y1;
}

// A null object belongs to nothing, so a target whose object is gone still counts as covering the
// button.
bool IsOrUnder(engine::GameObject* o, const engine::GameObject* root) {
    for (; o; o = o->parent())
        if (o == root) return true;
    return false;
}

}  // namespace

bool PressBackControl(const CanvasDrawer& layout) {
    const auto& hits = layout.hitTargets();
    for (size_t i = hits.size(); i-- > 0;) {
        const HitTarget& h = hits[i];
        engine::GameObject* o = h.object.get();
        if (h.kind != HitTarget::kButton || !o || !o->GetComponent<BackControl>()) continue;
        auto* button = o->GetComponent<Button>();
        if (!button || !button->interactable || !o->activeInHierarchy()) continue;
        // Reachable: nothing drawn above it (but its own parts) takes a touch at its centre.
        const float x = (h.x0 + h.x1) / 2, y = (h.y0 + h.y1) / 2;
        bool covered = false;
        for (size_t j = hits.size(); j-- > i + 1;)
            if (Inside(hits[j], x, y) && !IsOrUnder(hits[j].object.get(), o)) {
                covered = true;
                break;
            }
        if (covered) continue;
        // Returning straight after the click keeps one key press to one button, even if the click
        // opens or closes panels.
        button->Click();
        return true;
    }
    return false;
}

}  // namespace ui
