/*
 * Keeps a Box2D body for each game object that needs one and carries poses both ways around a
 * step. Step first writes moved objects into their bodies, then runs Box2D, then copies the
 * results back; transformDirty marks an object whose pose its body has not taken over yet. The
 * Body record joins the two sides: the object points to it through physicsBody, the b2Body through
 * its user data, and bodies_ owns it. Contacts go through the listener, which only queues them, so
 * no game code runs while Box2D is in the middle of its work.
 */
#include "platform/physics/physics2d.h"

#include <box2d/box2d.h>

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

// Box2D calls these from inside Step, DestroyBody and SetEnabled; the world delivers them later.
class ContactQueue : public b2ContactListener {
public:
    explicit ContactQueue(engine::World& w) : world_(w) {}
    void BeginContact(b2Contact* c) override { Queue(c, true); }
    void EndContact(b2Contact* c) override { Queue(c, false); }

private:
    void Queue(b2Contact* c, bool begin) {
        b2Fixture* fa = c->GetFixtureA();
        b2Fixture* fb = c->GetFixtureB();
        // One trigger is enough for a report; a contact of two solid colliders is dropped here.
        if (!fa->IsSensor() && !fb->IsSensor()) return;
        auto* a = reinterpret_cast<Body*>(fa->GetBody()->GetUserData().pointer);
        auto* b = reinterpret_cast<Body*>(fb->GetBody()->GetUserData().pointer);
        if (a && b) world_.QueueContact(a->object, b->object, begin);
    }
    engine::World& world_;
};

namespace {
// The game's colliders are triggers: nothing pushes anything, so contact solving and
// continuous collision only cost time. Sensors must keep reporting on resting bodies.
void Configure(b2World& w) {
    w.SetAllowSleeping(false);
    w.SetContinuousPhysics(false);
}
constexpr int kVelocityIterations = 1;
constexpr int kPositionIterations = 1;

// Box2D aborts on a position or angle that is not finite, and loses all precision far out:
// a body is never placed beyond this many units from the origin.
constexpr float kMaxCoordinate = 1e6f;

// The limit itself is allowed: 1e6 passes, 1000001 does not. The angle only has to be finite.
bool Placeable(float x, float y, float degrees) {
    return std::isfinite(x) && std::isfinite(y) && std::isfinite(degrees) &&
           std::fabs(x) <= kMaxCoordinate && std::fabs(y) <= kMaxCoordinate;
}

// Moves the body where its object stands, or leaves it where it is (and says so) when that
// is no place for a body.
void PlaceBody(b2Body& body, const GameObject& o) {
    // Both callers clear transformDirty even after a refusal, so the message comes once per move
    // and not at every step.
    const Vec3 p = o.position();
    const float degrees = o.rotation();
    if (!Placeable(p.x, p.y, degrees)) {
        engine::Debug::Log("physics: " + o.name + " is beyond the physics world; its body stays");
        return;
    }
    body.SetTransform(b2Vec2(p.x, p.y), degrees * engine::kDegToRad);
}

b2BodyType ToB2(BodyType t) {
    switch (t) {
        case BodyType::Dynamic:
            return b2_dynamicBody;
        case BodyType::Kinematic:
            return b2_kinematicBody;
        case BodyType::Static:
            return b2_staticBody;
    }
    // Reached only by a value outside the enum, which then counts as dynamic, the component's own
    // default.
    return b2_dynamicBody;
}
}  // namespace

Physics2D::Physics2D(engine::World& world) : world_(world) {
    b2world_ = std::make_unique<b2World>(b2Vec2(0.f, -9.81f));
    Configure(*b2world_);
    listener_ = std::make_unique<ContactQueue>(world);
    b2world_->SetContactListener(listener_.get());
}

Physics2D::~Physics2D() {
    // The listener reads Body records through the user data, so it is unhooked before they are
    // deleted.
    b2world_->SetContactListener(nullptr);
    for (Body* b : bodies_) {
        if (GameObject* o = world_.Resolve(b->object)) o->physicsBody = nullptr;
        delete b;
    }
    bodies_.clear();
}

Physics2D* Physics2D::Of(engine::World* w) {
    // Also null when the world has no physics, or physics of another kind.
    return w ? dynamic_cast<Physics2D*>(w->physics.get()) : nullptr;
}

// The component pointers are looked up once, when the body is made; a rigidbody or collider added
// later is picked up by RefreshBodyType or RebuildFixture.
Body* Physics2D::EnsureBody(GameObject& o) {
    if (o.physicsBody) return static_cast<Body*>(o.physicsBody);
    auto* b = new Body;
    b->object = o.ref();
    b->rigidbody = o.GetComponent<Rigidbody2D>();
    b->collider = o.GetComponent<BoxCollider2D>();
    b2BodyDef def;
    def.type = b->rigidbody ? ToB2(b->rigidbody->bodyType) : b2_kinematicBody;
    Vec3 p = o.position();
    if (Placeable(p.x, p.y, o.rotation())) {
        def.position.Set(p.x, p.y);
        def.angle = o.rotation() * engine::kDegToRad;
    } else {
        engine::Debug::Log("physics: " + o.name +
                           " is beyond the physics world; its body starts at the origin");
    }
    def.gravityScale = b->rigidbody ? b->rigidbody->gravityScale : 0.f;
    def.fixedRotation = false;
    def.bullet = false;
    def.enabled = o.activeInHierarchy();
    def.userData.pointer = reinterpret_cast<uintptr_t>(b);
    b->body = b2world_->CreateBody(&def);
    o.physicsBody = b;
    // The body has just taken over the pose, so the next step need not place it again.
    o.transformDirty = false;
    bodies_.push_back(b);
    return b;
}

// Matters most when the collider came first: its body was made kinematic with gravity scale 0, and
// here takes the rigidbody's type and gravity.
void Physics2D::RefreshBodyType(GameObject& o) {
    Body* b = EnsureBody(o);
    b->rigidbody = o.GetComponent<Rigidbody2D>();
    b->body->SetType(b->rigidbody ? ToB2(b->rigidbody->bodyType) : b2_kinematicBody);
    b->body->SetGravityScale(b->rigidbody ? b->rigidbody->gravityScale : 0.f);
}

// The object's scale is worked into the shape here, so a later change of size, offset or scale
// shows only after another call.
void Physics2D::RebuildFixture(GameObject& o) {
    Body* b = EnsureBody(o);
    BoxCollider2D* c = o.GetComponent<BoxCollider2D>();
    b->collider = c;
    if (!c) return;
    if (c->fixture) {
        b->body->DestroyFixture(static_cast<b2Fixture*>(c->fixture));
        c->fixture = nullptr;
    }
    Vec3 s = o.lossyScale();
    // A mirrored object has a negative scale, but a half extent must be positive: size 2 at scale
    // -3 gives 3, while offset 0.5 keeps its sign and becomes -1.5. The lower limit turns a zero
    // size into a box 0.002 wide, since Box2D needs a polygon with an area.
    float hw = std::max(0.001f, std::abs(c->size.x * s.x) * 0.5f);
    float hh = std::max(0.001f, std::abs(c->size.y * s.y) * 0.5f);
    b2PolygonShape shape;
    shape.SetAsBox(hw, hh, b2Vec2(c->offset.x * s.x, c->offset.y * s.y), 0.f);
    b2FixtureDef fd;
    fd.shape = &shape;
    fd.isSensor = c->isTrigger;
    fd.filter.categoryBits = c->categoryBits;
    fd.filter.maskBits = c->maskBits;
    // Gives a dynamic body its mass and puts its centre of mass in the middle of the box, so with
    // an offset collider a spin turns the body about that point, not about the object's origin.
    fd.density = 1.f;
    c->fixture = b->body->CreateFixture(&fd);
}

void Physics2D::SetEnabled(GameObject& o, bool enabled) {
    if (!o.physicsBody) return;
    Body* b = static_cast<Body*>(o.physicsBody);
    if (enabled) {
        // Both syncs skip disabled bodies, so the pose may be stale. It is set before enabling, so
        // that new pairs are looked for where the object is now.
        PlaceBody(*b->body, o);
        o.transformDirty = false;
    }
    b->body->SetEnabled(enabled);  // disabling ends its contacts (queued by the listener)
}

void Physics2D::RemoveCollider(GameObject& o) {
    if (!o.physicsBody) return;
    Body* b = static_cast<Body*>(o.physicsBody);
    if (b->collider && b->collider->fixture) {
        b->body->DestroyFixture(static_cast<b2Fixture*>(b->collider->fixture));
        b->collider->fixture = nullptr;
    }
    b->collider = nullptr;
    // Without a rigidbody the body was there for the collider alone. RemoveBody deletes b, so it
    // must not be used after this.
    if (!b->rigidbody) RemoveBody(o);
}

void Physics2D::RemoveBody(GameObject& o) {
    if (!o.physicsBody) return;
    Body* b = static_cast<Body*>(o.physicsBody);
    // DestroyBody frees the fixtures too; a pointer left here would make RebuildFixture destroy
    // one twice.
    if (b->collider) b->collider->fixture = nullptr;
    // Must come before the delete below, because the listener still reads the Body while the
    // contacts end.
    b2world_->DestroyBody(b->body);  // ends its contacts (queued by the listener)
    bodies_.erase(std::remove(bodies_.begin(), bodies_.end(), b), bodies_.end());
    o.physicsBody = nullptr;
    delete b;
}

void Physics2D::SyncFromTransforms() {
    for (Body* b : bodies_) {
        GameObject* o = world_.Resolve(b->object);
        // A disabled body keeps its move target and dirty flag until it is enabled.
        if (!o || !b->body->IsEnabled()) continue;
        Rigidbody2D* rb = b->rigidbody;
        // A move target wins over a changed transform: the body jumps there with its angle kept,
        // and the cleared flag drops the object's own change.
        if (rb && rb->hasMoveTarget) {
            rb->hasMoveTarget = false;
            if (Placeable(rb->moveTarget.x, rb->moveTarget.y, 0))
                b->body->SetTransform(b2Vec2(rb->moveTarget.x, rb->moveTarget.y),
                                      b->body->GetAngle());
            o->transformDirty = false;
            continue;
        }
        if (o->transformDirty) {
            PlaceBody(*b->body, *o);
            o->transformDirty = false;
        }
    }
}

void Physics2D::SyncToTransforms() {
    for (Body* b : bodies_) {
        // A body made for a collider alone follows its object, so there is nothing to copy back.
        if (b->body->GetType() == b2_kinematicBody && !b->rigidbody) continue;
        if (!b->body->IsEnabled()) continue;
        GameObject* o = world_.Resolve(b->object);
        if (!o) continue;
        const b2Vec2& p = b->body->GetPosition();
        Vec3 old = o->position();
        // Box2D knows no depth, so the object keeps its z.
        o->SetPosition({p.x, p.y, old.z});
        o->SetRotation(b->body->GetAngle() * engine::kRadToDeg);
        // Cleared after both writes, so that they do not count as a move by the game.
        o->transformDirty = false;
        // Children without bodies move with their parent; those with bodies follow next step.
    }
}

void Physics2D::Step(float dt) {
    SyncFromTransforms();
    b2world_->Step(dt, kVelocityIterations, kPositionIterations);
    SyncToTransforms();
}

int Physics2D::contactCount() const {
    // Counts pairs from when their fattened boxes overlap, so it can exceed the number that touch.
    return b2world_->GetContactCount();
}

void Physics2D::Reset() {
    // Objects are gone by now; drop every body and start with an empty world.
    b2world_->SetContactListener(nullptr);
    // The old world's user data dangles until that world is replaced below; with the listener
    // unhooked, nothing reads it.
    for (Body* b : bodies_) delete b;
    bodies_.clear();
    b2world_ = std::make_unique<b2World>(b2Vec2(0.f, -9.81f));
    Configure(*b2world_);
    b2world_->SetContactListener(listener_.get());
}

}  // namespace physics
