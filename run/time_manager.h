// Slow motion: drops the time scale and lets it climb back to normal over real time.
#pragma once

#include "platform/engine/component.h"

class TimeManager : public engine::Component {
    COMPONENT(TimeManager)
public:
    static void Reflect(reflect::Builder<TimeManager>& b);

    float slowdownFactor = 0.05f;
    float slowdownLength = 2;

    void DoSlowmotion();
    void NormalMotion();
    void Update() override;
};
