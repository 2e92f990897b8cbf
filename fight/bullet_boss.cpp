/*
 * Steers a bullet toward the ship found in Start and takes health from a ship it touches.
 */
#include "fight/bullet_boss.h"

#include "arena/respawn_shield.h"
#include "fight/fight_effects.h"
#include "fight/fight_rules.h"
#include "fight/homing_steering.h"
#include "platform/engine/game_object.h"
#include "platform/physics/rigidbody2d.h"
#include "run/game_manager.h"

REGISTER_COMPONENT(Bullet_Boss);

void Bullet_Boss::Reflect(reflect::Builder<Bullet_Boss>& b) {
    b.field("bulletcollision", &Bullet_Boss::bulletcollision)
        .field("rb", &Bullet_Boss::rb)
        .field("target", &Bullet_Boss::target)
        .field("rotateSpeed", &Bullet_Boss::rotateSpeed)
        .field("speed", &Bullet_Boss::speed);
}

void Bullet_Boss::Awake() {
    // A body set in the configuration is kept; the lookup only fills an empty reference.
    if (!rb) rb = gameObject().GetComponent<physics::Rigidbody2D>();
}

void Bullet_Boss::Start() {
    // Looked up once, when the bullet comes into play.
    if (!GameManager::gameover) target = fight::FindShip();
}

void Bullet_Boss::Update() {
    fight::SteerHoming(gameObject(), rb.get(), target, rotateSpeed, speed);
}

void Bullet_Boss::OnTriggerEnter2D(engine::GameObject& other) {
    if (!fight::IsShip(other.tag)) return;
    fight::SpawnEffect(bulletcollision, gameObject(), 0.5f);
    // The shield spares only the health, as the hit effect has already been shown. Unshielded, a
    // ship at 100 drops to 95.
    if (!RespawnShield::Protects(other)) GameManager::PlayerHealth -= kDamage;
}
