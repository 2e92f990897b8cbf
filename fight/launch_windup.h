// A launch that shows itself before it leaves: the object is a charge that swells and
// flickers where a gun made it for `windup` seconds, riding along with the gun's carrier (the
// nearest shown object tagged `carrierTag`, when one is that close), then makes `launch` at
// its own place and facing and goes. Homing boss missiles come out of one, so a player sees
// each one coming before it flies. Stands still during game over, like the guns.
#pragma once

#include <string>

#include "platform/engine/component.h"
#include "platform/engine/object_ref.h"

class LaunchWindup : public engine::Component {
    COMPONENT(LaunchWindup)
public:
    static void Reflect(reflect::Builder<LaunchWindup>& b);

    const engine::Template* launch = nullptr;
    float windup = 0.6f;       // seconds of game time before the launch
    float startScale = 0.35f;  // the charge's size at first, growing to 1 at the launch
    std::string carrierTag = "BossEnemy";
    float carrierReach = 2.5f;  // a carrier farther than this is not the gun's
    engine::ObjectRef carrier;
    float elapsed = 0;

    void Start() override;
    void Update() override;

private:
    engine::Vec2 offset_;  // from the carrier
};
