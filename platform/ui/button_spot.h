// A place a scene keeps free for a button of the platform's own, drawn outside the game (the
// browser page's full-screen button). The spot takes the touches on it, so that nothing of the
// game answers under that button; the platform shows its button there only while the spot is
// on top (no panel or card drawn over it), and not at all when the scene shows no spot.
#pragma once

#include "platform/engine/component.h"

namespace engine {
class World;
}

namespace ui {

class ButtonSpot : public engine::Component {
    COMPONENT(ButtonSpot)
public:
    static void Reflect(reflect::Builder<ButtonSpot>& b);
};

class CanvasDrawer;

// The spot on top at the last layout, in the layout's pixels (y down); false when none is.
bool FreeButtonSpot(const engine::World& world, const CanvasDrawer& layout, float& x0, float& y0,
                    float& x1, float& y1);

}  // namespace ui
