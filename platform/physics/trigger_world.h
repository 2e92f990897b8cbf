// The bodies of a physics world and the contacts of their box colliders, with Box2D's shape test
// (its polygon overlap) and the rules of its broadphase, but on a grid broadphase of our own and
// without its island solver: the game's colliders are triggers, nothing is ever pushed, so a
// step is motion plus overlap tests. A step does what b2World::Step does for sensor fixtures,
// in the same order (contacts updated, bodies moved, the broadphase told, new pairs found), so
// the same contacts begin and end at the same steps, with the same bodies first, as they would
// in a b2World. The contacts that begin or end together (within one step, or when a body goes)
// are told in a fixed order: by the first body's creation, then the second's (Box2D's order
// there follows the shape of its tree). Colliders that are not triggers meet triggers the same
// way; two of them pass through each other.
#pragma once

#include <box2d/b2_body.h>
#include <box2d/b2_collision.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_math.h>
#include <box2d/b2_polygon_shape.h>

#include <cstdint>
#include <vector>

#include "platform/physics/grid_broad_phase.h"
#include "platform/physics/pair_set.h"

namespace physics {

// What a step reads of every body comes first: two cache lines, the collider after them.
struct TriggerBody {
    b2BodyType type = b2_dynamicBody;
    bool enabled = true;
    bool hasShape = false;
    bool sensor = true;
    int32_t proxyId = GridBroadPhase::kNullProxy;
    b2Transform xf;  // where the body's origin is
    b2Sweep sweep;   // its centre of mass at the start of the step (c0, a0) and now (c, a)
    b2Vec2 velocity{0, 0};
    float angularVelocity = 0;  // radians per second
    float gravityScale = 1;
    float mass = 0, invMass = 0;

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
    int32_t slot = -1;          // in the world's arrays
    uint32_t serial = 0;        // the world's count of bodies when this one came
    bool uprightBox = false;    // the collider is a box with its sides along the body's axes,
    b2Vec2 cornerLo, cornerHi;  // from here to here around the origin

public:
    // The collider, at most one box.
    b2PolygonShape shape;
    b2Filter filter;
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

    // Told of every contact that begins or ends: after each step for the contacts of the step,
    // and at once from the calls below that end contacts (removing, disabling, retyping a body,
    // replacing its shape); each time in the order of the first body's creation, then the
    // second's.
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

    // Pairs of colliders whose broadphase boxes overlap.
    int contactCount() const { return static_cast<int>(contacts_.size()); }
    // Bodies from the oldest to the newest.
    TriggerBody* oldest() const { return oldest_; }
    static TriggerBody* Newer(const TriggerBody& b) { return b.newer; }

private:
    // What the contact pass reads of a body, packed by slot so that it stays in cache.
    struct BodyBoxes {
        b2AABB box;              // the shape where the body is (tight)
        b2AABB fat;              // its box in the broadphase
        bool moves = false;      // not static
        bool upright = false;    // an unturned box on an unturned body (see Touching)
        int32_t firstEdge = -1;  // its contacts, newest first
    };
    // Two colliders whose broadphase boxes overlap; `touching` while the shapes overlap. Each
    // is in the list of contacts of both its bodies: edge 2 * index + side, side 0 for a.
    struct Contact {
        int32_t a, b;  // slots
        bool touching = false;
        int32_t prev[2] = {-1, -1}, next[2] = {-1, -1};
    };
    struct Event {
        uint64_t order;
        uint32_t queued;  // place in the queue: the tie-break of one pair's events in a step
        int32_t a, b;
        bool begin;
    };
    friend struct PairSink;
    void AddPair(int32_t slotA, int32_t slotB);
    void FindNewContacts();
    void Collide();
    void Solve(float h);
    void Destroy(size_t index);
    void Repoint(int32_t edge, int32_t forward, int32_t back);
    void Unlink(int32_t edge);
    void Relink(int32_t edge);
    void DestroyContactsOf(TriggerBody& b);
    void ResetMassData(TriggerBody& b);
    static void ComputeBox(const TriggerBody& b, const b2Transform& xf, b2AABB* box);
    void SynchronizeFixture(TriggerBody& b, const b2Transform& xf1, const b2Transform& xf2);
    void CreateProxy(TriggerBody& b);
    void DestroyProxy(TriggerBody& b);
    bool Touching(const Contact& c) const;
    void Queue(const Contact& c, bool begin);
    void TellQueued();
    Contact& ContactOf(int32_t edge) { return contacts_[static_cast<size_t>(edge >> 1)]; }
    BodyBoxes& BoxesOf(const TriggerBody& b) { return boxes_[static_cast<size_t>(b.slot)]; }

    b2Vec2 gravity_;
    GridBroadPhase broadPhase_;
    ContactListener* listener_ = nullptr;
    TriggerBody* newest_ = nullptr;
    TriggerBody* oldest_ = nullptr;
    uint32_t bodiesAdded_ = 0;
    std::vector<BodyBoxes> boxes_;      // by slot
    std::vector<TriggerBody*> bodies_;  // by slot
    std::vector<int32_t> freeSlots_;
    std::vector<Contact> contacts_;  // in no particular order
    PairSet paired_;                 // the bodies of every contact
    std::vector<Event> events_;      // of the step under way
    bool newContacts_ = false;
};

}  // namespace physics
