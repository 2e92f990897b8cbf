// The star's side of the star magnet: a star that touches the magnet around the ship flies to
// that ship while the shared flag `playercol` is set. The ship clears the flag when it takes
// a star, which stops the steering of every star until some star enters the magnet again.
#pragma once

#include "platform/engine/component.h"

namespace physics {
class Rigidbody2D;
}

class MagnetScript : public engine::Component {
    COMPONENT(MagnetScript)
public:
    static void Reflect(reflect::Builder<MagnetScript>& b);

    // The magnet is drawing stars; shared by all stars, false when the program starts.
    static inline bool playercol = false;

    engine::ComponentRef<physics::Rigidbody2D> rb;
    engine::ObjectRef Player;  // the ship this star flies to, kept across pool reuses
    engine::Vec2 PlayerDirection;

    void Awake() override;
    void Update() override;
    void OnTriggerEnter2D(engine::GameObject& other) override;
};
