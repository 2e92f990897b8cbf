/*
 * Finds a button spot whose centre nothing covers by searching the hit targets of the last layout,
 * where a later entry lies on top of an earlier one. It needs a layout built beforehand, and
 * reports the first free spot in the world's order.
 */
#include "platform/ui/button_spot.h"

#include "platform/engine/game_object.h"
#include "platform/engine/world.h"
#include "platform/ui/canvas_drawer.h"

namespace ui {

REGISTER_COMPONENT(ButtonSpot);

void ButtonSpot::Reflect(reflect::Builder<ButtonSpot>&) {}

bool FreeButtonSpot(const engine::World& world, const CanvasDrawer& layout, float& x0, float& y0,
                    float& x1, float& y1) {
    const std::vector<HitTarget>& hits = layout.hitTargets();
    for (auto* c : world.OfClass<ButtonSpot>()) {
        if (!c || !c->gameObject().activeInHierarchy()) continue;
        const engine::GameObject* spot = &c->gameObject();
        size_t i = 0;
        while (i < hits.size() && hits[i].object.get() != spot) ++i;
        if (i == hits.size()) continue;  // not laid out (yet)
        const HitTarget& own = hits[i];
        const float cx = (own.x0 + own.x1) * 0.5f, cy = (own.y0 + own.y1) * 0.5f;
        // Anything drawn later over its centre is what a finger there would touch.
        bool covered = false;
        // Starts past the spot's own entry, which would otherwise count as covering itself;
        // entries before it lie beneath.
        for (size_t j = i + 1; j < hits.size() && !covered; ++j)
            covered = cx >= hits[j].x0 && cx <= hits[j].x1 && cy >= hits[j].y0 && cy <= hits[j].y1;
        if (covered) continue;
        x0 = own.x0, y0 = own.y0, x1 = own.x1, y1 = own.y1;
        return true;
    }
    return false;
}

}  // namespace ui
