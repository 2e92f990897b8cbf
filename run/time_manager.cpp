#include "run/time_manager.h"

#include "platform/engine/time.h"

REGISTER_COMPONENT(TimeManager);

void TimeManager::Reflect(reflect::Builder<TimeManager>& b) {
    b.field("slowdownFactor", &TimeManager::slowdownFactor)
        .field("slowdownLength", &TimeManager::slowdownLength)
        .method("DoSlowmotion", &TimeManager::DoSlowmotion)
        .method("NormalMotion", &TimeManager::NormalMotion);
}

void TimeManager::DoSlowmotion() {
    engine::Time::timeScale = slowdownFactor;
    // Physics keeps its steps short in game time so slow motion stays smooth.
    engine::Time::fixedDeltaTime = engine::Time::timeScale * 0.02f;
}

void TimeManager::NormalMotion() {
    using engine::Time;
    // A length of zero or less means no climb at all: straight back to normal speed.
    float climb = slowdownLength > 0 ? Time::unscaledDeltaTime / slowdownLength : 1.f;
    Time::timeScale = engine::Clamp01(Time::timeScale + climb);
}

void TimeManager::Update() {
    if (engine::Time::timeScale != 0) NormalMotion();  // a paused game stays paused
}
