// A player bullet, whatever ship fired it: flies straight along its facing, and resolves the
// bullet's side of a hit on a basic enemy, the mini-boss or the boss (score, kill counts,
// finishing blows with their effects and slow motion).
#pragma once

#include "platform/engine/component.h"

namespace physics {
class Rigidbody2D;
}
class TimeManager;

class Bullet : public engine::Component {
    COMPONENT(Bullet)
public:
    static void Reflect(reflect::Builder<Bullet>& b);

    float speed = 1;  // world units per second; the template gives the real value
    engine::ComponentRef<physics::Rigidbody2D> objectRigidbody;
    const engine::Template* ColFx = nullptr;  // small hit effect on the mini-boss or the boss
    const engine::Template* DesFx = nullptr;  // the boss's destruction
    const engine::Template* MinFx = nullptr;  // the mini-boss's destruction
    engine::ComponentRef<TimeManager> timeManager;

    void OnEnable() override;  // every time it is shown: launch
    void OnTriggerEnter2D(engine::GameObject& other) override;

private:
    void MakeEffect(const engine::Template* fx, float lifetime) const;
};
