// The bodies of a physics world and the contacts of their box colliders, on Box2D's broadphase
// (its dynamic tree) and shape test (its polygon overlap) but without its island solver: the
// game's colliders are triggers, nothing is ever pushed, so a step is motion plus overlap tests.
// A step does what b2World::Step does for sensor fixtures, call for call and in the same order
// (contacts updated, bodies moved, the broadphase told, new pairs found), so contacts begin and
// end at the same steps and in the same order as they would in a b2World. Colliders that are
// not triggers meet triggers the same way; two of them pass through each other.
#pragma once

#include <box2d/b2_body.h>
#include <box2d/b2_broad_phase.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_math.h>
#include <box2d/b2_polygon_shape.h>

#include <memory>
#include <vector>

namespace physics {

struct TriggerContact;

// One end of a contact, in the list of its body's contacts.
struct ContactEdge {
    struct TriggerBody* other = nullptr;
    TriggerContact* contact = nullptr;
    ContactEdge* prev = nullptr;
    ContactEdge* next = nullptr;
};

struct TriggerBody {
    // What a step reads of every contact comes first, in one cache line.
    b2BodyType type = b2_dynamicBody;
    bool enabled = true;
    bool hasShape = false;
    bool sensor = true;
    int32 proxyId = b2BroadPhase::e_nullProxy;
    b2AABB box;      // the shape where the body is (tight)
    b2AABB fat;      // its box in the broadphase
    b2Transform xf;  // where the body's origin is
    b2Sweep sweep;   // its centre of mass at the start of the step (c0, a0) and now (c, a)
    b2Vec2 velocity{0, 0};
    float angularVelocity = 0;  // radians per second
    float gravityScale = 1;
    float mass = 0, invMass = 0;

    // The collider, at most one box.
    b2PolygonShape shape;
    b2Filter filter;

    b2Vec2 position() const { return xf.p; }
    float angle() const { return sweep.a; }
    // Static bodies keep still.
    void SetVelocity(b2Vec2 v) {
        if (type != b2_staticBody) velocity = v;
    }
    void SetAngularVelocity(float w) {
        if (type != b2_staticBody) angularVelocity = w;
    }

private:
    friend class TriggerWorld;
    TriggerBody* newer = nullptr;  // the world's list, newest first
    TriggerBody* older = nullptr;
    ContactEdge* contacts = nullptr;  // newest first
};

// Two colliders whose broadphase boxes overlap; `touching` while the shapes overlap.
struct TriggerContact {
    TriggerBody* a = nullptr;
    TriggerBody* b = nullptr;
    bool touching = false;
    TriggerContact* prev = nullptr;  // the world's list, newest first
    TriggerContact* next = nullptr;
    ContactEdge edgeA, edgeB;
};

class ContactListener {
public:
    virtual ~ContactListener() = default;
    virtual void OnContact(TriggerBody& a, TriggerBody& b, bool begin) = 0;
};

class TriggerWorld {
public:
    explicit TriggerWorld(b2Vec2 gravity);
    ~TriggerWorld();
    TriggerWorld(const TriggerWorld&) = delete;
    TriggerWorld& operator=(const TriggerWorld&) = delete;

    // Told of every contact that begins or ends, from inside Step and from the calls below
    // that end contacts (removing, disabling, retyping a body, replacing its shape).
    void SetListener(ContactListener* listener) { listener_ = listener; }

    // Bodies belong to the caller; the world keeps them between AddBody and RemoveBody.
    void AddBody(TriggerBody& b, b2BodyType type, b2Vec2 position, float angle, bool enabled);
    void RemoveBody(TriggerBody& b);
    void SetShape(TriggerBody& b, const b2PolygonShape& shape, b2Filter filter, bool sensor);
    void RemoveShape(TriggerBody& b);
    void SetEnabled(TriggerBody& b, bool enabled);
    void SetTransform(TriggerBody& b, b2Vec2 position, float angle);
    void SetType(TriggerBody& b, b2BodyType type);

    void Step(float dt);

    int contactCount() const { return contactCount_; }
    // Bodies from the oldest to the newest.
    TriggerBody* oldest() const { return oldest_; }
    static TriggerBody* Newer(const TriggerBody& b) { return b.newer; }

private:
    friend struct PairSink;
    void AddPair(TriggerBody* a, TriggerBody* b);
    void FindNewContacts();
    void Collide();
    void Solve(float h);
    void Update(TriggerContact& c);
    void Destroy(TriggerContact* c);
    void DestroyContactsOf(TriggerBody& b);
    void ResetMassData(TriggerBody& b);
    void SynchronizeFixture(TriggerBody& b, const b2Transform& xf1, const b2Transform& xf2);
    void CreateProxy(TriggerBody& b);
    void DestroyProxy(TriggerBody& b);
    TriggerContact* NewContact();

    b2Vec2 gravity_;
    b2BroadPhase broadPhase_;
    ContactListener* listener_ = nullptr;
    TriggerBody* newest_ = nullptr;
    TriggerBody* oldest_ = nullptr;
    TriggerContact* contacts_ = nullptr;  // newest first
    int contactCount_ = 0;
    bool newContacts_ = false;
    // Contacts come and go every step: they are kept for reuse, never freed one by one.
    std::vector<std::unique_ptr<TriggerContact[]>> contactBlocks_;
    TriggerContact* freeContacts_ = nullptr;
};

}  // namespace physics
