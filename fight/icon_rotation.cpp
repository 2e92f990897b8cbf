/*
 * Adds a fixed angle to its object's rotation on every Update.
 */
#include "fight/icon_rotation.h"

#include "platform/engine/game_object.h"

REGISTER_COMPONENT(IconRotation);

void IconRotation::Reflect(reflect::Builder<IconRotation>&) {}

void IconRotation::Update() {
    gameObject().Rotate(kDegreesPerFrame);
}
