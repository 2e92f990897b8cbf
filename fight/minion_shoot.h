// A single timed gun: fires its bullet template from `firePoint` whenever its countdown runs
// out. Silent during game over.
#pragma once

#include "platform/engine/component.h"

class MinionShoot : public engine::Component {
    COMPONENT(MinionShoot)
public:
    static void Reflect(reflect::Builder<MinionShoot>& b);

    float firingspeed = 0;  // countdown; the configured value is the first delay
    float setspeed = 1;     // reload value
    const engine::Template* bullet = nullptr;
    engine::ObjectRef firePoint;  // its own object when empty

    void Update() override;
};
