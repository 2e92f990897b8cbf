// Turns its object (a gun's fire point) so that what it fires flies at the ship: its facing's
// down direction points at the ship in play, turned at most `cone` degrees from straight down
// so that a gun never fires up the screen. The ship is looked up once when it comes into play
// (as the chaser does); without a ship, and during game over, the fire point stays as it is.
#pragma once

#include "platform/engine/component.h"
#include "platform/engine/object_ref.h"

class AimAtShip : public engine::Component {
    COMPONENT(AimAtShip)
public:
    static void Reflect(reflect::Builder<AimAtShip>& b);

    engine::ObjectRef target;
    float cone = 55;  // degrees either side of straight down

    // The world rotation (degrees) that points a facing's down direction from `from` at `to`,
    // within `cone` degrees of straight down.
    static float RotationToward(engine::Vec2 from, engine::Vec2 to, float cone);

    void Start() override;
    void Update() override;
};
