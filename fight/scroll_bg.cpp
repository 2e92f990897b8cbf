#include "fight/scroll_bg.h"

#include <cmath>

#include "platform/engine/game_object.h"
#include "platform/engine/time.h"

REGISTER_COMPONENT(ScrollBg);

void ScrollBg::Reflect(reflect::Builder<ScrollBg>& b) {
    b.field("scrollSpeed", &ScrollBg::scrollSpeed).field("startPos", &ScrollBg::startPos);
}

float ScrollBg::Offset(double time, float speed) {
    double offset = std::fmod(time * static_cast<double>(speed), double{kLoopLength});
    if (offset < 0) offset += kLoopLength;
    // A tiny negative product wraps to just below the loop length, which may round up to the
    // length itself as a float: that is the start of the loop.
    float f = static_cast<float>(offset);
    return f >= kLoopLength ? 0.f : f;
}

void ScrollBg::Start() {
    startPos = gameObject().position().xy();
}

void ScrollBg::Update() {
    float offset = Offset(engine::Time::time, scrollSpeed);
    gameObject().SetPosition({startPos.x, startPos.y + offset, 0});
}
