// A box collider: size and offset in the object's local units (scaled by the object's scale).
// Trigger colliders report contact start and end to the components of both objects.
#pragma once

#include <cstdint>

#include "platform/engine/component.h"

namespace physics {

class BoxCollider2D : public engine::Component {
    COMPONENT(BoxCollider2D)
public:
    static void Reflect(reflect::Builder<BoxCollider2D>& b);

    engine::Vec2 size{1, 1};
    engine::Vec2 offset{0, 0};
    bool isTrigger = true;
    // Collision filter: two colliders touch only when each one's category is in the other's
    // mask. Pairs that can never matter (stars with stars, shots with shots) then cost nothing.
    uint16_t categoryBits = 0x0001;
    uint16_t maskBits = 0xFFFF;

    // Changing the shape after the object is in play rebuilds its fixture.
    void SetSize(engine::Vec2 s);
    void SetOffset(engine::Vec2 o);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    void* fixture = nullptr;  // owned by the physics system
};

}  // namespace physics
