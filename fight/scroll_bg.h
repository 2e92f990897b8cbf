// Slides a backdrop along +y in a loop of 30 world units: the offset is game time since the
// program started times `scrollSpeed`, wrapped into [0, 30). A negative speed runs the loop
// the other way. Slow motion and pause slow and stop it.
#pragma once

#include "platform/engine/component.h"

class ScrollBg : public engine::Component {
    COMPONENT(ScrollBg)
public:
    static void Reflect(reflect::Builder<ScrollBg>& b);

    static constexpr float kLoopLength = 30;

    float scrollSpeed = 5;  // world units per second
    engine::Vec2 startPos;

    // The loop offset at a game time, in [0, kLoopLength).
    static float Offset(double time, float speed);

    void Start() override;
    void Update() override;
};
