// Homing steering, shared by the homing shot, the mini-boss's homing objects and the boss's
// homing bullets: turn toward the target at up to `rotateSpeed` degrees per second (fastest
// when the target is side-on) while always flying nose first (along the facing's down
// direction) at `speed`. During game over nothing is set: the body keeps its last motion.
#pragma once

#include "platform/engine/component.h"

namespace physics {
class Rigidbody2D;
}

namespace fight {

// The turn the steering asks for: z of direction x nose, in -1..1 (0 when the nose points
// straight at the target or straight away from it).
float HomingTurn(engine::Vec2 nose, engine::Vec2 direction);

// One step of steering for the body of `self`. Without a body or a target nothing happens.
void SteerHoming(const engine::GameObject& self, physics::Rigidbody2D* rb,
                 const engine::ObjectRef& target, float rotateSpeed, float speed);

}  // namespace fight
