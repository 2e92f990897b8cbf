/*
 * Destroys each entering object without looking at its tag, so pooled copies go too.
 */
#include "arena/lower_boundary.h"

#include "platform/engine/game_object.h"

REGISTER_COMPONENT(LowerBoundary);

void LowerBoundary::Reflect(reflect::Builder<LowerBoundary>&) {}

void LowerBoundary::OnTriggerEnter2D(engine::GameObject& other) {
    engine::Destroy(other.ref());
}
