// The settings' accessibility row: two switches, reduced flashing and shake, and bullets drawn
// bigger, each stored under its own key (core/accessibility.h). Like the sound switches, the
// "off" button is drawn over the "on" one and shown while the choice is off.
#pragma once

#include "platform/engine/component.h"

class AccessibilitySwitches : public engine::Component {
    COMPONENT(AccessibilitySwitches)
public:
    static void Reflect(reflect::Builder<AccessibilitySwitches>& b);

    engine::ObjectRef reducedOnButton, reducedOffButton;
    engine::ObjectRef bigBulletsOnButton, bigBulletsOffButton;

    void Update() override;

    void reducedflashingon();
    void reducedflashingoff();
    void bigbulletson();
    void bigbulletsoff();
};
