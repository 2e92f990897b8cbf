// The boss encounter controller. `bossIsdead` is set while no boss fight is on. Between
// fights a countdown runs; when it runs out the fight is announced, and a second later the
// health bar is shown and one of six bosses enters at the top centre. The controller
// registers the defeat (a gem at the top centre, the count, the mission event), also during
// game over; the beaten boss stays in play until a player bullet finishes it.
#pragma once

#include <array>

#include "platform/engine/component.h"

class BossFight : public engine::Component {
    COMPONENT(BossFight)
public:
    static void Reflect(reflect::Builder<BossFight>& b);

    static inline bool bossIsdead = true;

    std::array<const engine::Template*, 6> Boss{};
    float BossTime = 0;    // countdown to the next fight; the configured value is the first delay
    float BossSpeed = 25;  // reload value when a fight begins
    engine::ObjectRef BossFightText;
    engine::ObjectRef HealthBar;  // frame and fill
    bool End = false;             // the boss is made and its defeat not yet registered
    const engine::Template* gem = nullptr;

    static constexpr engine::Vec3 kEntry{0, 3, 0};

    void Start() override;
    void Update() override;
    void bossfight();
    engine::Routine BossText();
    engine::Routine _BossFight();
};
