// The touch model the game reads: the number of touches and the first touch's screen
// position (pixels, origin bottom-left) and phase. Backends feed it from mouse, touch screen,
// keyboard and gamepad; the scenario runner feeds it from its `touch` lines.
#pragma once

#include "platform/engine/math.h"

namespace input {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    engine::Vec2 position;
    TouchPhase phase = TouchPhase::Stationary;
    int fingerId = 0;
};

class Input {
public:
    static int touchCount() { return hasTouch_ ? 1 : 0; }
    static Touch GetTouch(int /*index*/) { return touch_; }

    // Feeding the model (backends, scenario runner).
    static void SetTouch(engine::Vec2 position, TouchPhase phase) {
        touch_.position = position;
        touch_.phase = phase;
        hasTouch_ = true;
    }
    static void ClearTouch() { hasTouch_ = false; }
    // After a frame a touch that began or moved rests where it is. `keepEnded` keeps an ended
    // touch on the screen as resting (the scenario runner's rule); backends lift it instead.
    static void AfterFrame(bool keepEnded) {
        if (!hasTouch_) return;
        if (touch_.phase == TouchPhase::Ended || touch_.phase == TouchPhase::Canceled) {
            if (!keepEnded) {
                hasTouch_ = false;
                return;
            }
        }
        touch_.phase = TouchPhase::Stationary;
    }

private:
    static inline Touch touch_{};
    static inline bool hasTouch_ = false;
};

}  // namespace input
