/*
 * Keeps game objects and the bodies of the trigger world in step with each other. Bodies are
 * created on demand by EnsureBody, which the type and fixture calls go through, and are reached
 * from their object through its physicsBody pointer. A step copies changed transforms and move
 * targets into the bodies, advances the trigger world, then copies the results back;
 * transformDirty marks what still has to go in. Contacts come back through the listener, which
 * queues them on the engine's world by object reference. Bodies are owned here by raw pointer, so
 * each has to leave the trigger world, or that world be dropped, when it is deleted.
 */
#include "platform/physics/physics2d.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/physics/box_collider2d.h"
#include "platform/physics/rigidbody2d.h"

namespace physics {

using engine::GameObject;
using engine::Vec2;
using engine::Vec3;

// The trigger world calls this from inside Step and from the calls that end contacts; the
// world delivers them later.
class ContactQueue : public ContactListener {
public:
    explicit ContactQueue(engine::World& w) : world_(w) {}
    void OnContact(TriggerBody& a, TriggerBody& b, bool begin) override {
        // The downcasts hold because EnsureBody alone adds bodies, and it adds Body objects.
        // References to the objects go into the queue, since RemoveBody deletes the body right
        // after its contacts end.
        world_.QueueContact(static_cast<Body&>(a).object, static_cast<Body&>(b).object, begin);
    }

private:
    engine::World& world_;
};

namespace {

b2BodyType ToB2(BodyType t) {
    switch (t) {
        case BodyType::Dynamic:
            return b2_dynamicBody;
        case BodyType::Kinematic:
            return b2_kinematicBody;
        case BodyType::Static:
            return b2_staticBody;
    }
    return b2_dynamicBody;
}

// A body far out loses all precision (and one that is not finite would poison the broadphase):
// a body is never placed beyond this many units from the origin.
constexpr float kMaxCoordinate = 1e6f;

// Degrees need only be finite, while x and y are bounded too: 1000000 passes, 1000001 does not.
bool Placeable(float x, float y, float degrees) {
    return std::isfinite(x) && std::isfinite(y) && std::isfinite(degrees) &&
           std::fabs(x) <= kMaxCoordinate && std::fabs(y) <= kMaxCoordinate;
}

// A body with only a collider is kinematic, so two such bodies never make a contact: AddPair wants
// at least one dynamic body.
b2BodyType TypeOf(const Body& b) {
    return b.rigidbody ? ToB2(b.rigidbody->bodyType) : b2_kinematicBody;
}

std::unique_ptr<TriggerWorld> NewBodyWorld(ContactListener* listener) {
    auto w = std::make_unique<TriggerWorld>(b2Vec2(0.f, -9.81f));
    w->SetListener(listener);
    return w;
}

}  // namespace

Physics2D::Physics2D(engine::World& world)
    : world_(world), listener_(std::make_unique<ContactQueue>(world)) {
    // Made here and not in the initializer list because bodyWorld_ is declared before listener_,
    // and so would be initialized before the listener exists.
    bodyWorld_ = NewBodyWorld(listener_.get());
}

Physics2D::~Physics2D() {
    // With no listener, the contacts ended by the removals below are not queued.
    bodyWorld_->SetListener(nullptr);
    for (TriggerBody* t = bodyWorld_->oldest(); t;) {
        auto* b = static_cast<Body*>(t);
        // The next body is read first: RemoveBody clears the links and the delete frees them.
        t = TriggerWorld::Newer(*t);
        if (GameObject* o = world_.Resolve(b->object)) o->physicsBody = nullptr;
        bodyWorld_->RemoveBody(*b);
        delete b;
    }
}

Physics2D* Physics2D::Of(engine::World* w) {
    // Null also when the world has no physics or hooks of another class.
    return w ? dynamic_cast<Physics2D*>(w->physics.get()) : nullptr;
}

Body* Physics2D::EnsureBody(GameObject& o) {
    if (o.physicsBody) return static_cast<Body*>(o.physicsBody);
    auto* b = new Body;
    b->object = o.ref();
    b->rigidbody = o.GetComponent<Rigidbody2D>();
    b->collider = o.GetComponent<BoxCollider2D>();
    Vec3 p = o.position();
    b2Vec2 at(0, 0);
    float angle = 0;
    if (Placeable(p.x, p.y, o.rotation())) {
        at.Set(p.x, p.y);
        angle = o.rotation() * engine::kDegToRad;
    } else {
        engine::Debug::Log("physics: " + o.name +
                           " is beyond the physics world; its body starts at the origin");
    }
    bodyWorld_->AddBody(*b, TypeOf(*b), at, angle, o.activeInHierarchy());
    // AddBody does not set the gravity scale, so it is set here.
    b->gravityScale = b->rigidbody ? b->rigidbody->gravityScale : 0.f;
    o.physicsBody = b;
    // The body was just placed from the transform, so the next sync has nothing to copy.
    o.transformDirty = false;
    ++bodyCount_;
    return b;
}

void Physics2D::RefreshBodyType(GameObject& o) {
    Body* b = EnsureBody(o);
    b->rigidbody = o.GetComponent<Rigidbody2D>();
    // A real change of type ends the body's contacts; pairs for the new type are looked for after
    // the next step's motion.
    bodyWorld_->SetType(*b, TypeOf(*b));
    b->gravityScale = b->rigidbody ? b->rigidbody->gravityScale : 0.f;
}

void Physics2D::RebuildFixture(GameObject& o) {
    Body* b = EnsureBody(o);
    BoxCollider2D* c = o.GetComponent<BoxCollider2D>();
    b->collider = c;
    if (!c) return;
    if (c->fixture) {
        bodyWorld_->RemoveShape(*b);
        c->fixture = nullptr;
    }
    Vec3 s = o.lossyScale();
    // SetAsBox takes half sizes, which must not be negative or zero: size 2 at scale -3 gives 3,
    // and size 0 gives 0.001. The offset below keeps its sign, so a mirrored object mirrors it.
    float hw = std::max(0.001f, std::abs(c->size.x * s.x) * 0.5f);
    float hh = std::max(0.001f, std::abs(c->size.y * s.y) * 0.5f);
    b2PolygonShape shape;
    shape.SetAsBox(hw, hh, b2Vec2(c->offset.x * s.x, c->offset.y * s.y), 0.f);
    b2Filter filter;
    filter.categoryBits = c->categoryBits;
    filter.maskBits = c->maskBits;
    bodyWorld_->SetShape(*b, shape, filter, c->isTrigger);
    c->fixture = b;
}

void Physics2D::SetEnabled(GameObject& o, bool enabled) {
    if (!o.physicsBody) return;
    Body* b = static_cast<Body*>(o.physicsBody);
    if (enabled) {
        // Disabled bodies are skipped by SyncFromTransforms, so the object may have moved
        // meanwhile. Placing the body first lets SetEnabled create its broadphase box at the
        // present position.
        PlaceBody(*b, o);
        o.transformDirty = false;
    }
    bodyWorld_->SetEnabled(*b, enabled);  // disabling ends its contacts (queued by the listener)
}

void Physics2D::RemoveCollider(GameObject& o) {
    if (!o.physicsBody) return;
    Body* b = static_cast<Body*>(o.physicsBody);
    if (b->collider && b->collider->fixture) {
        bodyWorld_->RemoveShape(*b);
        b->collider->fixture = nullptr;
    }
    // Cleared before RemoveBody, which would otherwise reach into the collider again. A body with
    // a rigidbody lives on without a shape.
    b->collider = nullptr;
    if (!b->rigidbody) RemoveBody(o);
}

void Physics2D::RemoveBody(GameObject& o) {
    if (!o.physicsBody) return;
    Body* b = static_cast<Body*>(o.physicsBody);
    if (b->collider) b->collider->fixture = nullptr;
    // Must come before the delete: the listener reads the body's object while the contacts end.
    bodyWorld_->RemoveBody(*b);  // ends its contacts (queued by the listener)
    --bodyCount_;
    o.physicsBody = nullptr;
    delete b;
}

void Physics2D::PlaceBody(Body& b, const GameObject& o) {
    const Vec3 p = o.position();
    const float degrees = o.rotation();
    if (!Placeable(p.x, p.y, degrees)) {
        engine::Debug::Log("physics: " + o.name + " is beyond the physics world; its body stays");
        return;
    }
    bodyWorld_->SetTransform(b, b2Vec2(p.x, p.y), degrees * engine::kDegToRad);
}

void Physics2D::SyncFromTransforms() {
    for (TriggerBody* t = bodyWorld_->oldest(); t; t = TriggerWorld::Newer(*t)) {
        auto* b = static_cast<Body*>(t);
        if (!b->enabled) continue;
        GameObject* o = world_.Resolve(b->object);
        if (!o) continue;
        Rigidbody2D* rb = b->rigidbody;
        // A move target wins over a changed transform, whose dirty mark is dropped with it. The
        // target is used up even when it is refused, and the body keeps its angle.
        if (rb && rb->hasMoveTarget) {
            rb->hasMoveTarget = false;
            if (Placeable(rb->moveTarget.x, rb->moveTarget.y, 0))
                bodyWorld_->SetTransform(*b, b2Vec2(rb->moveTarget.x, rb->moveTarget.y),
                                         b->angle());
            o->transformDirty = false;
            continue;
        }
        if (o->transformDirty) {
            PlaceBody(*b, *o);
            o->transformDirty = false;
        }
    }
}

void Physics2D::SyncToTransforms() {
    for (TriggerBody* t = bodyWorld_->oldest(); t; t = TriggerWorld::Newer(*t)) {
        auto* b = static_cast<Body*>(t);
        // Bodies without a rigidbody follow their object, so nothing is written back for them.
        if (b->type == b2_kinematicBody && !b->rigidbody) continue;
        if (!b->enabled) continue;
        GameObject* o = world_.Resolve(b->object);
        if (!o) continue;
        b2Vec2 p = b->position();
        // Read before SetPosition, as stepMotion needs both ends of the motion; z is kept because
        // bodies have none.
        Vec3 old = o->position();
        o->SetPosition({p.x, p.y, old.z});
        // Drawing places the object between where this step found it and where it left it.
        o->stepMotion = {old, o->position(), world_.fixedStepCount()};
        o->SetRotation(b->angle() * engine::kRadToDeg);
        // Cleared after the writes above, so that the next step does not take them for a move made
        // from outside.
        o->transformDirty = false;
        // Children without bodies move with their parent; those with bodies follow next step.
    }
}

void Physics2D::Step(float dt) {
    SyncFromTransforms();
    // Contacts are tested before the bodies move, so an overlap reached by this step's motion is
    // reported in the next step.
    bodyWorld_->Step(dt);
    SyncToTransforms();
}

int Physics2D::contactCount() const {
    return bodyWorld_->contactCount();
}

void Physics2D::Reset() {
    // Objects are gone by now; drop every body and start with an empty world.
    bodyWorld_->SetListener(nullptr);
    // Deleting without RemoveBody is enough here, since the whole trigger world is replaced below
    // and its destructor does not touch the bodies.
    for (TriggerBody* t = bodyWorld_->oldest(); t;) {
        auto* b = static_cast<Body*>(t);
        t = TriggerWorld::Newer(*t);
        delete b;
    }
    bodyCount_ = 0;
    bodyWorld_ = NewBodyWorld(listener_.get());
}

}  // namespace physics
