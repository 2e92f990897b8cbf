// The physics system of a world, on Box2D 2.4: one body per object that has a Rigidbody2D
// or a BoxCollider2D (an object with only a collider gets a kinematic body that follows its
// transform). Trigger contacts from inside a step, and those ended by hiding or destroying a
// body, are queued and delivered by the world after the step, in the frame's order.
#pragma once

#include <memory>
#include <vector>

#include "platform/engine/world.h"

class b2World;
class b2Body;

namespace engine {
class GameObject;
}

namespace physics {

class Rigidbody2D;
class BoxCollider2D;

struct Body {
    b2Body* body = nullptr;
    engine::ObjectRef object;
    Rigidbody2D* rigidbody = nullptr;
    BoxCollider2D* collider = nullptr;
};

class Physics2D : public engine::PhysicsHooks {
public:
    explicit Physics2D(engine::World& world);
    ~Physics2D() override;

    static Physics2D* Of(engine::World* w);  // the physics of a world, or null

    void Step(float dt) override;
    void Reset() override;

    Body* EnsureBody(engine::GameObject& o);
    void RefreshBodyType(engine::GameObject& o);
    void RebuildFixture(engine::GameObject& o);
    void SetEnabled(engine::GameObject& o, bool enabled);
    void RemoveCollider(engine::GameObject& o);
    void RemoveBody(engine::GameObject& o);
    int bodyCount() const { return static_cast<int>(bodies_.size()); }
    int contactCount() const;  // pairs whose bounding boxes overlap

    engine::World& world() { return world_; }

private:
    void SyncFromTransforms();
    void SyncToTransforms();

    engine::World& world_;
    std::unique_ptr<b2World> b2world_;
    std::unique_ptr<class ContactQueue> listener_;
    std::vector<Body*> bodies_;
};

}  // namespace physics
