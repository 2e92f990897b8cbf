// A boss weapon of four guns on six fire points (the first six children of its object):
// gun A fires bullet 0 from firePoint, B bullet 1 from firePoint2, C bullet 2 from
// firePoint3 and firePoint4, D bullet 3 from firePoint5 and firePoint6. Every countdown
// starts at 0, so every gun fires in the weapon's first frame. Silent during game over.
#pragma once

#include <array>

#include "platform/engine/component.h"

class BossWeapon : public engine::Component {
    COMPONENT(BossWeapon)
public:
    static void Reflect(reflect::Builder<BossWeapon>& b);

    engine::ObjectRef firePoint, firePoint2, firePoint3, firePoint4, firePoint5, firePoint6;
    std::array<const engine::Template*, 4> bullet{};
    float firingspeed = 0, firingspeed1 = 0, firingspeed2 = 0, firingspeed3 = 0;
    float setspeed = 1, setspeed1 = 1, setspeed2 = 1, setspeed3 = 1;

    void Start() override;
    void Update() override;

private:
    void Fire(const engine::Template* t, const engine::ObjectRef& at);
};
