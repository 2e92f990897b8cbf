// The mini-boss's two guns: each has its own countdown and fires the bullet template from its
// fire point (the first and second child of the weapon's object). Silent during game over.
#pragma once

#include <array>

#include "platform/engine/component.h"

class MiniBossWeapon : public engine::Component {
    COMPONENT(MiniBossWeapon)
public:
    static void Reflect(reflect::Builder<MiniBossWeapon>& b);

    engine::ObjectRef firePoint, firePoint2;
    const engine::Template* bullet = nullptr;
    std::array<float, 2> firingspeed{};   // countdowns; configured values are first delays
    std::array<float, 2> setspeed{1, 1};  // reload values

    void Start() override;
    void Update() override;
};
