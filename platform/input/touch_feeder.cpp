/*
 * Queues pointer events as they arrive and replays them into Input at one touch phase a frame.
 * Press, Move, Release, Cancel and Steer append to queue_, while BeginFrame reads from head_ and
 * may leave events for later frames. Two views of the touch are therefore kept: realDown_ and
 * synthetic_ follow what was queued, down_ and pos_ follow what was already applied.
 */
#include "platform/input/touch_feeder.h"

namespace input {

void TouchFeeder::Press(engine::Vec2 p) {
    if (synthetic_) {  // a real touch takes over from the keys
        queue_.push_back({Kind::Release, steerPos_});
        synthetic_ = false;
    }
    realDown_ = true;
    queue_.push_back({Kind::Press, p});
}

void TouchFeeder::Move(engine::Vec2 p) {
    // Moves without a press, such as those of a hovering mouse, are not queued.
    if (realDown_) queue_.push_back({Kind::Move, p});
}

void TouchFeeder::Release(engine::Vec2 p) {
    if (!realDown_) return;
    realDown_ = false;
    queue_.push_back({Kind::Release, p});
}

void TouchFeeder::Cancel() {
    if (!realDown_ && !synthetic_) return;
    realDown_ = synthetic_ = false;
    queue_.push_back({Kind::Cancel, pos_});
}

void TouchFeeder::Steer(engine::Vec2 d, float seconds, int viewportW, int viewportH) {
    if (realDown_) return;
    bool wants = d.x != 0 || d.y != 0;
    // The first call with a direction only presses in the middle; the drag starts with the next
    // call.
    if (wants && !synthetic_) {
        synthetic_ = true;
        steerPos_ = {static_cast<float>(viewportW) * 0.5f, static_cast<float>(viewportH) * 0.5f};
        queue_.push_back({Kind::Press, steerPos_});
    } else if (wants) {
        // The width sets the speed on both axes: at 1.1 widths per second, 1000 pixels and 0.02
        // seconds, full deflection moves the touch 22 pixels.
        float speed = steerSpeed * static_cast<float>(viewportW);
        steerPos_ = steerPos_ + engine::Vec2{d.x, d.y} * (speed * seconds);
        queue_.push_back({Kind::Move, steerPos_});
    } else if (synthetic_) {
        synthetic_ = false;
        queue_.push_back({Kind::Release, steerPos_});
    }
}

void TouchFeeder::BeginFrame() {
    enum class Edge { None, Began, Moved, Ended, Canceled };
    Edge edge = Edge::None;
    while (head_ < queue_.size()) {
        const Event& e = queue_[head_];
        if (e.kind == Kind::Press) {
            if (edge != Edge::None && edge != Edge::Moved) break;  // next frame
            if (down_) {
                // A press while the model still holds a touch: lift that one first.
                edge = Edge::Ended;
                // head_ stays on the press, so the next frame applies it.
                down_ = false;
                break;
            }
            down_ = true;
            pos_ = e.p;
            edge = Edge::Began;
        } else if (e.kind == Kind::Move) {
            if (down_ && !(e.p == pos_)) {
                // After a press in the same frame the edge stays Began, so the touch begins at the
                // position of the latest move.
                pos_ = e.p;
                if (edge == Edge::None) edge = Edge::Moved;
            }
        } else {
            if (!down_) {
                ++head_;
                continue;
            }
            if (edge == Edge::Began) break;  // the press gets its own frame first
            pos_ = e.kind == Kind::Release ? e.p : pos_;
            edge = e.kind == Kind::Release ? Edge::Ended : Edge::Canceled;
            down_ = false;
            ++head_;
            break;
        }
        ++head_;
    }
    // The queue is emptied only when everything was read; otherwise head_ marks where the next
    // frame goes on.
    if (head_ == queue_.size()) {
        queue_.clear();
        head_ = 0;
    }
    switch (edge) {
        case Edge::None:
            break;
        case Edge::Began:
            Input::SetTouch(pos_, TouchPhase::Began);
            break;
        case Edge::Moved:
            Input::SetTouch(pos_, TouchPhase::Moved);
            break;
        case Edge::Ended:
            Input::SetTouch(pos_, TouchPhase::Ended);
            break;
        case Edge::Canceled:
            Input::SetTouch(pos_, TouchPhase::Canceled);
            break;
    }
}

}  // namespace input
