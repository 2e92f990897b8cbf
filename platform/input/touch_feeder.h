// Turns a backend's pointer events into the touch model, one frame at a time. Events queue up
// between frames; each frame takes at most one press or release (so a click shorter than a
// frame is still a Began frame followed by an Ended frame), with the moves in between merged.
// Desktop steering (keys, a gamepad stick) becomes a drag of a synthetic touch that begins in
// the middle of the screen, so the ship's touch steering works unchanged.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/engine/math.h"
#include "platform/input/input.h"

namespace input {

class TouchFeeder {
public:
    // Positions are viewport pixels, origin bottom-left (as the touch model has them).
    void Press(engine::Vec2 p);
    void Move(engine::Vec2 p);
    void Release(engine::Vec2 p);
    void Cancel();

    // Once per frame with the wanted direction (each axis -1..1, y up) and the frame's real
    // time. While a real touch is down steering is ignored.
    void Steer(engine::Vec2 direction, float seconds, int viewportW, int viewportH);

    // Applies the queued events to the touch model for this frame.
    void BeginFrame();
    // After the world's frame: began/moved touches rest, released ones are lifted.
    static void EndFrame() { Input::AfterFrame(false); }

    bool down() const { return down_; }
    bool steering() const { return synthetic_; }
    // Viewport widths per second a full deflection moves the synthetic touch.
    float steerSpeed = 1.1f;

private:
    enum class Kind { Press, Move, Release, Cancel };
    struct Event {
        Kind kind;
        engine::Vec2 p;
    };
    std::vector<Event> queue_;
    size_t head_ = 0;
    bool down_ = false;       // as the touch model sees it after the queued events so far
    bool realDown_ = false;   // a real pointer is pressed (events queued or applied)
    bool synthetic_ = false;  // the steering touch is down
    engine::Vec2 steerPos_, pos_;
};

}  // namespace input
