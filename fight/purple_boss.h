// A boss weapon of three timers on five fire points (configured with the template): timer 1
// fires bullet 0 from firePoint and firePoint2, timer 2 bullet 0 from firePoint3 and
// firePoint4, timer 3 bullet 1 from firePoint5. It starts with every countdown at 0 and,
// unlike the other guns, keeps firing during game over.
#pragma once

#include <array>

#include "platform/engine/component.h"

class PurpleBoss : public engine::Component {
    COMPONENT(PurpleBoss)
public:
    static void Reflect(reflect::Builder<PurpleBoss>& b);

    engine::ObjectRef firePoint, firePoint2, firePoint3, firePoint4, firePoint5;
    std::array<const engine::Template*, 2> bullet{};
    float firingspeed = 0, firingspeed2 = 0, firingspeed3 = 0;
    float setspeed = 1, setspeed2 = 1, setspeed3 = 1;

    void Update() override;

private:
    void Fire(const engine::Template* t, const engine::ObjectRef& at);
};
