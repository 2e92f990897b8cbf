// The back key's control: a button marked with a BackControl is what Escape on a desktop (or a
// phone's back button) presses, as a finger would: a panel's close button, a screen's back
// arrow. Of the marked buttons the player can reach, the topmost one drawn wins, so the key
// closes the panel on top first, and reaches nothing beneath an overlay (an advert) that
// covers the screen: there it presses the overlay's own marked control, if any.
#pragma once

#include "platform/engine/component.h"

namespace ui {

class CanvasDrawer;

// Marks the button on the same object as the back key's control.
class BackControl : public engine::Component {
    COMPONENT(BackControl)
public:
    static void Reflect(reflect::Builder<BackControl>&) {}
};

// Clicks the topmost marked, pressable button that a touch at its centre would reach, in the
// layout drawn last (what the player saw). False when there is none.
bool PressBackControl(const CanvasDrawer& layout);

}  // namespace ui
