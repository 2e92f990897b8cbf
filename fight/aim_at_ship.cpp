/*
 * Each frame the component turns its object through RotationToward, aiming at the ship that Start
 * stored in target.
 */
#include "fight/aim_at_ship.h"

#include <algorithm>
#include <cmath>

#include "fight/fight_rules.h"
#include "platform/engine/game_object.h"
#include "platform/engine/portable_math.h"
#include "run/game_manager.h"

REGISTER_COMPONENT(AimAtShip);

void AimAtShip::Reflect(reflect::Builder<AimAtShip>& b) {
    b.field("target", &AimAtShip::target).field("cone", &AimAtShip::cone);
}

float AimAtShip::RotationToward(engine::Vec2 from, engine::Vec2 to, float cone) {
    engine::Vec2 d = to - from;
    // With both points equal there is no direction to take, so straight down is used.
    if (d.x == 0 && d.y == 0) return 0;
    // A facing of r degrees has its down direction at (sin r, -cos r).
    float degrees = engine::Atan2(d.x, -d.y) * engine::kRadToDeg;
    // A ship one unit right and one below gives 45 and is kept; one straight above gives 180 and
    // is cut to 55 with the default cone.
    return std::clamp(degrees, -cone, cone);
}

void AimAtShip::Start() {
    if (!GameManager::gameover) target = fight::FindShip();
}

void AimAtShip::Update() {
    if (GameManager::gameover) return;
    const engine::GameObject* ship = target.get();
    if (!ship || !ship->activeInHierarchy()) return;
    engine::GameObject& self = gameObject();
    self.SetRotation(RotationToward(self.position().xy(), ship->position().xy(), cone));
}
