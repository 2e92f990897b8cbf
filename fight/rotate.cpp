/*
 * Turns the object by a step scaled to the frame's time, so frame rate does not change the speed.
 */
#include "fight/rotate.h"

#include "platform/engine/game_object.h"
#include "platform/engine/time.h"

REGISTER_COMPONENT(Rotate);

void Rotate::Reflect(reflect::Builder<Rotate>& b) {
    b.field("rotation", &Rotate::rotation);
}

void Rotate::Update() {
    gameObject().Rotate(rotation * engine::Time::deltaTime);
}
