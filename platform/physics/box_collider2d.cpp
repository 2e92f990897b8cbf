/*
 * Passes the collider's life cycle and shape changes on to the physics system of the current
 * world. Each call is skipped when Physics2D::Of gives null.
 */
#include "platform/physics/box_collider2d.h"

#include "platform/engine/game_object.h"
#include "platform/physics/physics2d.h"

namespace physics {

REGISTER_COMPONENT(BoxCollider2D);

void BoxCollider2D::Reflect(reflect::Builder<BoxCollider2D>& b) {
    // Only isTrigger is registered here; size, offset and the filter bits are not.
    b.field("isTrigger", &BoxCollider2D::isTrigger);
}

void BoxCollider2D::Awake() {
    if (auto* p = Physics2D::Of(engine::World::current)) p->RebuildFixture(gameObject());
}

void BoxCollider2D::SetSize(engine::Vec2 s) {
    size = s;
    // Without a fixture only the stored size changes, and no rebuild is asked for.
    if (fixture)
        if (auto* p = Physics2D::Of(engine::World::current)) p->RebuildFixture(gameObject());
}

void BoxCollider2D::SetOffset(engine::Vec2 o) {
    offset = o;
    if (fixture)
        if (auto* p = Physics2D::Of(engine::World::current)) p->RebuildFixture(gameObject());
}

void BoxCollider2D::OnEnable() {
    if (auto* p = Physics2D::Of(engine::World::current)) p->SetEnabled(gameObject(), true);
}

void BoxCollider2D::OnDisable() {
    if (auto* p = Physics2D::Of(engine::World::current)) p->SetEnabled(gameObject(), false);
}

void BoxCollider2D::OnDestroy() {
    if (auto* p = Physics2D::Of(engine::World::current)) p->RemoveCollider(gameObject());
}

}  // namespace physics
