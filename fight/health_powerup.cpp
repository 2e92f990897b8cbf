/*
 * On contact with a ship, spawns the effect at the pickup's own place, plays the sound and
 * destroys the pickup; other tags are ignored.
 */
#include "fight/health_powerup.h"

#include "fight/fight_effects.h"
#include "fight/fight_rules.h"
#include "platform/engine/game_object.h"

REGISTER_COMPONENT(HealthPowerup);

void HealthPowerup::Reflect(reflect::Builder<HealthPowerup>& b) {
    b.field("healthfx", &HealthPowerup::healthfx);
}

void HealthPowerup::OnTriggerEnter2D(engine::GameObject& other) {
    if (!fight::IsShip(other.tag)) return;
    fight::SpawnEffect(healthfx, gameObject(), 0.5f);
    fight::PlaySound("health");
    engine::Destroy(object());
}
