/*
 * Looks up the ship once in Start and then lets the shared steering set the body's velocities on
 * each Update. A player bullet's hit brings the effect, the sound and perhaps a star; this handler
 * neither removes the object nor switches off the bullet.
 */
#include "fight/homing.h"

#include "fight/fight_effects.h"
#include "fight/fight_rules.h"
#include "fight/homing_steering.h"
#include "platform/engine/game_object.h"
#include "platform/physics/rigidbody2d.h"
#include "run/game_manager.h"

REGISTER_COMPONENT(Homing);

void Homing::Reflect(reflect::Builder<Homing>& b) {
    b.field("rb", &Homing::rb)
        .field("target", &Homing::target)
        .field("rotateSpeed", &Homing::rotateSpeed)
        .field("speed", &Homing::speed)
        .field("Fx_Destroy", &Homing::Fx_Destroy);
}

void Homing::Awake() {
    // A body assigned beforehand is kept.
    if (!rb) rb = gameObject().GetComponent<physics::Rigidbody2D>();
}

void Homing::Start() {
    if (!GameManager::gameover) target = fight::FindShip();
}

void Homing::Update() {
    fight::SteerHoming(gameObject(), rb.get(), target, rotateSpeed, speed);
}

void Homing::OnTriggerEnter2D(engine::GameObject& other) {
    if (!fight::IsPlayerBullet(other.tag)) return;
    fight::SpawnEffect(Fx_Destroy, gameObject(), 0.5f);
    fight::PlaySound("explosion", 0.6f);
    // The star sound depends on the pool having had a star to give.
    if (fight::DropStar(gameObject())) fight::PlaySound("star", 0.5f);
}
