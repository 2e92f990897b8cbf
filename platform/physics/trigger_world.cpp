#include "platform/physics/trigger_world.h"

#include <box2d/b2_collision.h>

#include <algorithm>

namespace physics {

namespace {

constexpr int kContactBlock = 256;

// Box2D's default contact filter.
bool ShouldCollide(const b2Filter& a, const b2Filter& b) {
    if (a.groupIndex == b.groupIndex && a.groupIndex != 0) return a.groupIndex > 0;
    return (a.maskBits & b.categoryBits) != 0 && (a.categoryBits & b.maskBits) != 0;
}

// Boxes further apart than this cannot be touching (Box2D's overlap test allows about 1e-6);
// closer pairs get the exact test.
constexpr float kSureGap = 1e-4f;

bool Apart(const b2AABB& a, const b2AABB& b) {
    return b.lowerBound.x - a.upperBound.x > kSureGap ||
           a.lowerBound.x - b.upperBound.x > kSureGap ||
           b.lowerBound.y - a.upperBound.y > kSureGap || a.lowerBound.y - b.upperBound.y > kSureGap;
}

}  // namespace

// The broadphase hands new pairs to an object with this one method.
struct PairSink {
    TriggerWorld* world;
    void AddPair(void* a, void* b) {
        world->AddPair(static_cast<TriggerBody*>(a), static_cast<TriggerBody*>(b));
    }
};

TriggerWorld::TriggerWorld(b2Vec2 gravity) : gravity_(gravity) {}

TriggerWorld::~TriggerWorld() = default;

TriggerContact* TriggerWorld::NewContact() {
    if (!freeContacts_) {
        contactBlocks_.push_back(std::make_unique<TriggerContact[]>(kContactBlock));
        TriggerContact* block = contactBlocks_.back().get();
        for (int i = 0; i < kContactBlock; ++i) {
            block[i].next = freeContacts_;
            freeContacts_ = &block[i];
        }
    }
    TriggerContact* c = freeContacts_;
    freeContacts_ = c->next;
    *c = TriggerContact{};
    return c;
}

void TriggerWorld::AddBody(TriggerBody& b, b2BodyType type, b2Vec2 position, float angle,
                           bool enabled) {
    b.type = type;
    b.xf.p = position;
    b.xf.q.Set(angle);
    b.sweep.localCenter.SetZero();
    b.sweep.c0 = b.sweep.c = position;
    b.sweep.a0 = b.sweep.a = angle;
    b.sweep.alpha0 = 0;
    b.velocity.SetZero();
    b.angularVelocity = 0;
    b.mass = b.invMass = 0;
    b.enabled = enabled;
    b.hasShape = false;
    b.proxyId = b2BroadPhase::e_nullProxy;
    b.contacts = nullptr;
    b.older = newest_;
    b.newer = nullptr;
    if (newest_) newest_->newer = &b;
    newest_ = &b;
    if (!oldest_) oldest_ = &b;
}

void TriggerWorld::RemoveBody(TriggerBody& b) {
    DestroyContactsOf(b);
    DestroyProxy(b);
    b.hasShape = false;
    if (b.newer) b.newer->older = b.older;
    if (b.older) b.older->newer = b.newer;
    if (newest_ == &b) newest_ = b.older;
    if (oldest_ == &b) oldest_ = b.newer;
    b.newer = b.older = nullptr;
}

void TriggerWorld::CreateProxy(TriggerBody& b) {
    b.shape.ComputeAABB(&b.box, b.xf, 0);
    b.proxyId = broadPhase_.CreateProxy(b.box, &b);
    b.fat = broadPhase_.GetFatAABB(b.proxyId);
}

void TriggerWorld::DestroyProxy(TriggerBody& b) {
    if (b.proxyId == b2BroadPhase::e_nullProxy) return;
    broadPhase_.DestroyProxy(b.proxyId);
    b.proxyId = b2BroadPhase::e_nullProxy;
}

void TriggerWorld::SetShape(TriggerBody& b, const b2PolygonShape& shape, b2Filter filter,
                            bool sensor) {
    if (b.hasShape) RemoveShape(b);
    b.shape = shape;
    b.filter = filter;
    b.sensor = sensor;
    b.hasShape = true;
    if (b.enabled) CreateProxy(b);
    ResetMassData(b);
    newContacts_ = true;  // pairs are looked for at the start of the next step
}

void TriggerWorld::RemoveShape(TriggerBody& b) {
    if (!b.hasShape) return;
    DestroyContactsOf(b);
    DestroyProxy(b);
    b.hasShape = false;
    ResetMassData(b);
}

void TriggerWorld::SetEnabled(TriggerBody& b, bool enabled) {
    if (b.enabled == enabled) return;
    b.enabled = enabled;
    if (enabled) {
        if (b.hasShape) CreateProxy(b);
        newContacts_ = true;
    } else {
        DestroyProxy(b);
        DestroyContactsOf(b);
    }
}

void TriggerWorld::SetTransform(TriggerBody& b, b2Vec2 position, float angle) {
    b.xf.q.Set(angle);
    b.xf.p = position;
    b.sweep.c = b2Mul(b.xf, b.sweep.localCenter);
    b.sweep.a = angle;
    b.sweep.c0 = b.sweep.c;
    b.sweep.a0 = angle;
    SynchronizeFixture(b, b.xf, b.xf);
    newContacts_ = true;
}

void TriggerWorld::SetType(TriggerBody& b, b2BodyType type) {
    if (b.type == type) return;
    b.type = type;
    ResetMassData(b);
    if (type == b2_staticBody) {
        b.velocity.SetZero();
        b.angularVelocity = 0;
        b.sweep.a0 = b.sweep.a;
        b.sweep.c0 = b.sweep.c;
        SynchronizeFixture(b, b.xf, b.xf);
    }
    DestroyContactsOf(b);
    // Pairs with the new type are looked for after the next step's motion.
    if (b.proxyId != b2BroadPhase::e_nullProxy) broadPhase_.TouchProxy(b.proxyId);
}

void TriggerWorld::ResetMassData(TriggerBody& b) {
    // Box2D's arithmetic, so that bodies move by the very same amounts.
    b.mass = b.invMass = 0;
    b.sweep.localCenter.SetZero();
    if (b.type != b2_dynamicBody) {
        b.sweep.c0 = b.xf.p;
        b.sweep.c = b.xf.p;
        b.sweep.a0 = b.sweep.a;
        return;
    }
    b2Vec2 localCenter = b2Vec2_zero;
    if (b.hasShape) {
        b2MassData md;
        b.shape.ComputeMass(&md, 1.f);  // colliders have density 1
        b.mass += md.mass;
        localCenter += md.mass * md.center;
    }
    if (b.mass > 0) {
        b.invMass = 1.f / b.mass;
        localCenter *= b.invMass;
    }
    b2Vec2 oldCenter = b.sweep.c;
    b.sweep.localCenter = localCenter;
    b.sweep.c0 = b.sweep.c = b2Mul(b.xf, b.sweep.localCenter);
    b.velocity += b2Cross(b.angularVelocity, b.sweep.c - oldCenter);
}

void TriggerWorld::SynchronizeFixture(TriggerBody& b, const b2Transform& xf1,
                                      const b2Transform& xf2) {
    if (b.proxyId == b2BroadPhase::e_nullProxy) return;
    b2AABB aabb1, aabb;
    b.shape.ComputeAABB(&aabb1, xf1, 0);
    b.shape.ComputeAABB(&b.box, xf2, 0);
    aabb.Combine(aabb1, b.box);
    broadPhase_.MoveProxy(b.proxyId, aabb, b.box.GetCenter() - aabb1.GetCenter());
    b.fat = broadPhase_.GetFatAABB(b.proxyId);
}

void TriggerWorld::AddPair(TriggerBody* a, TriggerBody* b) {
    if (a == b) return;
    for (ContactEdge* e = b->contacts; e; e = e->next)
        if (e->other == a) return;  // one collider a body: the same pair
    if (a->type != b2_dynamicBody && b->type != b2_dynamicBody) return;
    if (!ShouldCollide(a->filter, b->filter)) return;
    if (!a->sensor && !b->sensor) return;  // two solid colliders: nothing to report
    TriggerContact* c = NewContact();
    c->a = a;
    c->b = b;
    c->next = contacts_;
    if (contacts_) contacts_->prev = c;
    contacts_ = c;
    auto link = [c](ContactEdge& e, TriggerBody* self, TriggerBody* other) {
        e.other = other;
        e.contact = c;
        e.prev = nullptr;
        e.next = self->contacts;
        if (self->contacts) self->contacts->prev = &e;
        self->contacts = &e;
    };
    link(c->edgeA, a, b);
    link(c->edgeB, b, a);
    ++contactCount_;
}

void TriggerWorld::FindNewContacts() {
    PairSink sink{this};
    broadPhase_.UpdatePairs(&sink);
}

void TriggerWorld::Destroy(TriggerContact* c) {
    if (listener_ && c->touching) listener_->OnContact(*c->a, *c->b, false);
    if (c->prev) c->prev->next = c->next;
    if (c->next) c->next->prev = c->prev;
    if (contacts_ == c) contacts_ = c->next;
    auto unlink = [](ContactEdge& e, TriggerBody* self) {
        if (e.prev) e.prev->next = e.next;
        if (e.next) e.next->prev = e.prev;
        if (self->contacts == &e) self->contacts = e.next;
    };
    unlink(c->edgeA, c->a);
    unlink(c->edgeB, c->b);
    c->next = freeContacts_;
    freeContacts_ = c;
    --contactCount_;
}

void TriggerWorld::DestroyContactsOf(TriggerBody& b) {
    while (b.contacts) Destroy(b.contacts->contact);  // newest first
}

void TriggerWorld::Update(TriggerContact& c) {
    bool was = c.touching;
    bool touching = !Apart(c.a->box, c.b->box) &&
                    b2TestOverlap(&c.a->shape, 0, &c.b->shape, 0, c.a->xf, c.b->xf);
    c.touching = touching;
    if (listener_ && was != touching) listener_->OnContact(*c.a, *c.b, touching);
}

void TriggerWorld::Collide() {
    TriggerContact* c = contacts_;
    while (c) {
        bool activeA = c->a->type != b2_staticBody, activeB = c->b->type != b2_staticBody;
        if (!activeA && !activeB) {
            c = c->next;
            continue;
        }
        if (!b2TestOverlap(c->a->fat, c->b->fat)) {
            TriggerContact* gone = c;
            c = c->next;
            Destroy(gone);
            continue;
        }
        Update(*c);
        c = c->next;
    }
}

void TriggerWorld::Solve(float h) {
    // Every enabled body that is not static moves by its velocity (dynamic ones under
    // gravity first), with Box2D's limits per step; then the broadphase learns of the move.
    for (TriggerBody* b = newest_; b; b = b->older) {
        if (!b->enabled || b->type == b2_staticBody) continue;
        b2Vec2 c = b->sweep.c;
        float a = b->sweep.a;
        b2Vec2 v = b->velocity;
        float w = b->angularVelocity;
        b->sweep.c0 = c;
        b->sweep.a0 = a;
        if (b->type == b2_dynamicBody) {
            v += h * b->invMass * (b->gravityScale * b->mass * gravity_);  // no damping
        }
        b2Vec2 translation = h * v;
        if (b2Dot(translation, translation) > b2_maxTranslationSquared)
            v *= b2_maxTranslation / translation.Length();
        float rotation = h * w;
        if (rotation * rotation > b2_maxRotationSquared) w *= b2_maxRotation / b2Abs(rotation);
        c += h * v;
        a += h * w;
        b->sweep.c = c;
        b->sweep.a = a;
        b->velocity = v;
        b->angularVelocity = w;
        b->xf.q.Set(a);
        b->xf.p = c - b2Mul(b->xf.q, b->sweep.localCenter);
    }
    for (TriggerBody* b = newest_; b; b = b->older) {
        if (!b->enabled || b->type == b2_staticBody) continue;
        b2Transform xf1;
        xf1.q.Set(b->sweep.a0);
        xf1.p = b->sweep.c0 - b2Mul(xf1.q, b->sweep.localCenter);
        SynchronizeFixture(*b, xf1, b->xf);
    }
    FindNewContacts();
}

void TriggerWorld::Step(float dt) {
    if (newContacts_) {
        FindNewContacts();
        newContacts_ = false;
    }
    Collide();
    if (dt > 0) Solve(dt);
}

}  // namespace physics
