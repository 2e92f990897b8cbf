// Raises the pressure of the fight as a run goes on: the longer the run (in between-fights
// time) and the higher the score, the shorter the spawner's reload values and the faster
// the enemies and guns the templates make. The pressure climbs in steps, and the director
// writes the spawner's reload values only when it reaches a new step, so values set by hand
// hold until then. The templates read `pressure` when they make an object.
#pragma once

#include <array>

#include "platform/engine/component.h"

class FightDirector : public engine::Component {
    COMPONENT(FightDirector)
public:
    static void Reflect(reflect::Builder<FightDirector>& b);

    // 0 at the start of a run, 1 at full pressure; read by the templates.
    static inline float pressure = 0;

    bool steering = true;  // off: the pressure stays where it is
    float runTime = 0;     // seconds of between-fights time in this run
    float secondsToFull = 600;
    int scoreToFull = 1500;
    float steps = 10;                       // the pressure climbs in this many steps
    float spawnRateAtFull = 1.8f;           // slot reloads shrink by up to this factor
    std::array<float, 5> baseSpawnSpeed{};  // slot reloads at pressure 0

    // The pressure for a run time and score, rounded down to a step.
    float PressureFor(float seconds, int score) const;

    void Start() override;
    void Update() override;
    void Apply();

private:
    float applied_ = -1;
};
