// The mini-boss encounter controller. `MinibossIsdead` is set while no mini-boss fight is on.
// Between fights a countdown runs; when it runs out the fight is announced, and a second
// later the health bar is shown and one of four mini-bosses enters at the top centre.
#pragma once

#include <array>

#include "platform/engine/component.h"

class MiniBoss : public engine::Component {
    COMPONENT(MiniBoss)
public:
    static void Reflect(reflect::Builder<MiniBoss>& b);

    static inline bool MinibossIsdead = true;

    std::array<const engine::Template*, 4> MiniBosses{};
    float MiniBossTime = 17;   // countdown to the next fight (between fights only)
    float MiniBossSpeed = 17;  // reload value when a fight begins
    engine::ObjectRef MiniBossFightText;
    engine::ObjectRef HealthBar;  // frame and fill
    bool End = false;             // this fight's mini-boss has been made

    static constexpr engine::Vec3 kEntry{0, 3, 0};

    void Start() override;
    void Update() override;
    void bossfight();
    engine::Routine BossMini();
    engine::Routine MiniBossFight();
};
