// The physics system of a world: one body per object that has a Rigidbody2D or a BoxCollider2D
// (an object with only a collider gets a kinematic body that follows its transform), in a
// trigger world on Box2D's broadphase. Trigger contacts from inside a step, and those ended by
// hiding or destroying a body, are queued and delivered by the world after the step, in the
// frame's order.
#pragma once

#include <memory>

#include "platform/engine/world.h"
#include "platform/physics/trigger_world.h"

namespace engine {
class GameObject;
}

namespace physics {

class Rigidbody2D;
class BoxCollider2D;

struct Body : TriggerBody {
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
    int bodyCount() const { return bodyCount_; }
    int contactCount() const;  // pairs whose bounding boxes overlap

    engine::World& world() { return world_; }

private:
    // Moves the body where its object stands, or leaves it where it is (and says so) when that
    // is no place for a body.
    void PlaceBody(Body& b, const engine::GameObject& o);
    void SyncFromTransforms();
    void SyncToTransforms();

    engine::World& world_;
    std::unique_ptr<TriggerWorld> bodyWorld_;
    std::unique_ptr<class ContactQueue> listener_;
    int bodyCount_ = 0;
};

}  // namespace physics
