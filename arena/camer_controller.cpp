/*
 * Each physics step picks the ship for the saved player number and sets this object's x to a
 * fraction of the ship's. An unknown number, a missing ship or one too far out leaves the object
 * where it is.
 */
#include "arena/camer_controller.h"

#include "platform/engine/game_object.h"
#include "platform/engine/world.h"
#include "run/game_manager.h"

REGISTER_COMPONENT(CamerController);

void CamerController::Reflect(reflect::Builder<CamerController>& b) {
    b.field("player", &CamerController::player)
        .field("player1", &CamerController::player1)
        .field("player2", &CamerController::player2)
        .field("player3", &CamerController::player3)
        .field("player4", &CamerController::player4)
        .field("smoothTimeX", &CamerController::smoothTimeX);
}

void CamerController::FixedUpdate() {
    engine::ObjectRef ship;
    switch (GameManager::savedPlayer) {
        // Numbers run one ahead of the field names, and 0 counts as 1.
        case 0:
        case 1:
            ship = player;
            break;
        case 2:
            ship = player1;
            break;
        case 3:
            ship = player2;
            break;
        case 4:
            ship = player3;
            break;
        case 5:
            ship = player4;
            break;
        default:
            return;
    }
    engine::GameObject* s = ship.get();
    if (!s) return;
    float x = s->position().x;
    // The last position is kept, with no return to the middle. At a smoothTimeX of 0.5, a ship at
    // 0.6 puts the camera at 0.3.
    if (x <= -kDriftLimit || x >= kDriftLimit) return;
    engine::GameObject& rig = gameObject();
    const engine::Vec3 before = rig.position();
    rig.SetPosition({x * smoothTimeX, 0, 0});
    // The camera moves in steps with the ship; drawing glides both between steps alike.
    if (engine::World* w = engine::World::current)
        rig.stepMotion = {before, rig.position(), w->fixedStepCount()};
}
