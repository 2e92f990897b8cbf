// The UI's side of the touch model. Each frame, before the world's frame, it looks at the
// first touch and at where the pressable elements were drawn last frame (what the player
// saw): a touch that begins on a button presses it, and releasing it there clicks it; a drag
// that starts on a scroll view (or on a button inside one, after a few pixels) scrolls it and
// lets go of the button; sliders and scroll bars follow the finger.
#pragma once

#include "platform/engine/object_ref.h"
#include "platform/input/input.h"
#include "platform/ui/canvas_drawer.h"

namespace ui {

// The topmost target drawn at `p` (the layout's pixels, y down), which a touch there lands on;
// null when there is none.
const HitTarget* TopHitAt(const CanvasDrawer& layout, engine::Vec2 p);

class UiInput {
public:
    // `layout` holds last frame's hit targets; `viewportHeight` flips touch positions (origin
    // bottom-left) to the drawer's pixels (y down).
    void Process(const CanvasDrawer& layout, int viewportHeight);

    // The touch is held by the UI (on a button, scroll view, slider or bar).
    bool holdingTouch() const { return button_ || scroll_ || slider_ || bar_; }

    // Pixels a touch may travel on a button inside a scroll view before it becomes a scroll.
    float dragThreshold = 14;

private:
    void Begin(const CanvasDrawer& layout, engine::Vec2 p);
    void Move(engine::Vec2 p);
    void End(engine::Vec2 p, bool cancelled);
    void Release();
    void SetSliderFromTouch(engine::Vec2 p);
    void SetBarFromTouch(engine::Vec2 p);

    engine::ObjectRef button_, scroll_, slider_, bar_;
    engine::ObjectRef scrollCandidate_;
    HitTarget buttonHit_{}, scrollHit_{}, sliderHit_{}, barHit_{};
    engine::Vec2 start_, last_;
    double lastTime_ = 0;
    float velocity_ = 0;  // normalised scroll position per second, for the fling
    bool down_ = false;
};

}  // namespace ui
