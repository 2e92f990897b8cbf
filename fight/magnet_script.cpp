#include "fight/magnet_script.h"

#include "fight/fight_rules.h"
#include "missions/mission_events.h"
#include "platform/engine/game_object.h"
#include "platform/physics/rigidbody2d.h"
#include "run/game_manager.h"

REGISTER_COMPONENT(MagnetScript);

namespace {
constexpr float kDrawSpeed = 20;  // world units per second toward the ship
}

void MagnetScript::Reflect(reflect::Builder<MagnetScript>& b) {
    b.shared("playercol", &MagnetScript::playercol)
        .field("rb", &MagnetScript::rb)
        .field("Player", &MagnetScript::Player)
        .field("PlayerDirection", &MagnetScript::PlayerDirection);
}

void MagnetScript::Awake() {
    rb = gameObject().GetComponent<physics::Rigidbody2D>();
}

void MagnetScript::Update() {
    if (GameManager::gameover || !playercol) return;
    const engine::GameObject* ship = Player.get();
    if (!ship) return;  // never touched the magnet: not drawn
    PlayerDirection = (ship->position() - gameObject().position()).Normalized().xy();
    if (auto* body = rb.get()) body->SetVelocity(PlayerDirection * kDrawSpeed);
}

void MagnetScript::OnTriggerEnter2D(engine::GameObject& other) {
    if (other.tag != "StarMagnet") return;
    // No ship in play (none selected, or hidden while it waits for a respawn): nothing
    // happens, so no star is counted or drawn to a ship that is not there.
    engine::ObjectRef ship = fight::FindShip();
    if (!ship) return;
    Player = ship;
    playercol = true;
    ReportMissionEvent(MissionEventKind::StarCaught);
}
