#include "platform/physics/trigger_world.h"

#include <box2d/b2_collision.h>

#include <algorithm>
#include <bit>
#include <cmath>

#include "platform/engine/portable_math.h"

namespace physics {

namespace {

// Box2D's inline b2Rot::Set calls the C library's sinf/cosf, which differ in the last bit
// between platforms; the game's own functions give the same rotation everywhere.
b2Rot Rotation(float angle) {
    b2Rot q;
    q.s = engine::Sin(angle);
    q.c = engine::Cos(angle);
    return q;
}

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

// A box collider whose corners lie on two lines along each of the body's axes, with the
// usual rounding.
bool IsUprightBox(const b2PolygonShape& s) {
    if (s.m_count != 4 || s.m_radius != b2_polygonRadius) return false;
    b2Vec2 lo = s.m_vertices[0], hi = s.m_vertices[0];
    for (int i = 1; i < 4; ++i) {
        lo = b2Min(lo, s.m_vertices[i]);
        hi = b2Max(hi, s.m_vertices[i]);
    }
    for (int i = 0; i < 4; ++i) {
        const b2Vec2 v = s.m_vertices[i];
        if ((v.x != lo.x && v.x != hi.x) || (v.y != lo.y && v.y != hi.y)) return false;
    }
    return true;
}

// For two upright boxes on unturned bodies the tight boxes tell the overlap test's answer
// (the cores, the tight boxes less the rounding radius, must be nearer than the two radii)
// except within this much of the edge, where the exact test decides; and except far out,
// where float steps grow too coarse for that margin.
constexpr float kEdgeBand = 1e-4f;
constexpr float kNearOrigin = 100.f;

bool UprightAt(bool uprightBox, const b2Rot& q, const b2AABB& box) {
    return uprightBox && q.s == 0.f && q.c == 1.f && box.lowerBound.x > -kNearOrigin &&
           box.lowerBound.y > -kNearOrigin && box.upperBound.x < kNearOrigin &&
           box.upperBound.y < kNearOrigin;
}

float Larger(float a, float b) {
    return a > b ? a : b;
}

enum class Answer { Unsure = 0, Touching = 1, Apart = 2 };

Answer UprightBoxes(const b2AABB& a, const b2AABB& b) {
    constexpr float kRadii = 2 * b2_polygonRadius;
    // The gaps between the cores along each axis (none when they overlap along it).
    const float gx = Larger(
        0.f, Larger(b.lowerBound.x - a.upperBound.x, a.lowerBound.x - b.upperBound.x) + kRadii);
    const float gy = Larger(
        0.f, Larger(b.lowerBound.y - a.upperBound.y, a.lowerBound.y - b.upperBound.y) + kRadii);
    const float d2 = gx * gx + gy * gy;
    // Worked out without branching on the answer, which cannot be foreseen.
    const int touching = d2 < (kRadii - kEdgeBand) * (kRadii - kEdgeBand);
    const int apart = d2 > (kRadii + kEdgeBand) * (kRadii + kEdgeBand);
    return static_cast<Answer>(touching | (apart << 1));
}

}  // namespace

// The broadphase hands new pairs to an object with this one method.
struct PairSink {
    TriggerWorld* world;
    void AddPair(int32_t slotA, int32_t slotB) { world->AddPair(slotA, slotB); }
};

TriggerWorld::TriggerWorld(b2Vec2 gravity) : gravity_(gravity) {}

TriggerWorld::~TriggerWorld() = default;

void TriggerWorld::AddBody(TriggerBody& b, b2BodyType type, b2Vec2 position, float angle,
                           bool enabled) {
    b.type = type;
    b.xf.p = position;
    b.xf.q = Rotation(angle);
    b.sweep.localCenter.SetZero();
    b.sweep.c0 = b.sweep.c = position;
    b.sweep.a0 = b.sweep.a = angle;
    b.sweep.alpha0 = 0;
    b.velocity.SetZero();
    b.angularVelocity = 0;
    b.mass = b.invMass = 0;
    b.enabled = enabled;
    b.hasShape = false;
    b.proxyId = GridBroadPhase::kNullProxy;
    b.serial = bodiesAdded_++;
    if (freeSlots_.empty()) {
        b.slot = static_cast<int32_t>(bodies_.size());
        bodies_.push_back(&b);
        boxes_.emplace_back();
    } else {
        b.slot = freeSlots_.back();
        freeSlots_.pop_back();
        bodies_[static_cast<size_t>(b.slot)] = &b;
    }
    BodyBoxes& boxes = BoxesOf(b);
    boxes = BodyBoxes{};
    boxes.moves = type != b2_staticBody;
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
    bodies_[static_cast<size_t>(b.slot)] = nullptr;
    freeSlots_.push_back(b.slot);
    b.slot = -1;
}

void TriggerWorld::CreateProxy(TriggerBody& b) {
    BodyBoxes& boxes = BoxesOf(b);
    ComputeBox(b, b.xf, &boxes.box);
    boxes.upright = UprightAt(b.uprightBox, b.xf.q, boxes.box);
    b.proxyId = broadPhase_.CreateProxy(boxes.box, b.slot);
    // Room for the contacts of a crowd, made when a collider comes rather than when the
    // crowd gathers.
    const auto colliders = static_cast<size_t>(broadPhase_.proxyCount());
    contacts_.reserve(8 * colliders);
    paired_.Reserve(8 * colliders);
    events_.reserve(2 * colliders);
    boxes.fat = broadPhase_.GetFatAABB(b.proxyId);
}

void TriggerWorld::DestroyProxy(TriggerBody& b) {
    if (b.proxyId == GridBroadPhase::kNullProxy) return;
    broadPhase_.DestroyProxy(b.proxyId);
    b.proxyId = GridBroadPhase::kNullProxy;
}

void TriggerWorld::SetShape(TriggerBody& b, const b2PolygonShape& shape, b2Filter filter,
                            bool sensor) {
    if (b.hasShape) RemoveShape(b);
    b.shape = shape;
    b.filter = filter;
    b.sensor = sensor;
    b.hasShape = true;
    b.uprightBox = IsUprightBox(shape);
    b.cornerLo = b.cornerHi = shape.m_vertices[0];
    for (int i = 1; i < shape.m_count; ++i) {
        b.cornerLo = b2Min(b.cornerLo, shape.m_vertices[i]);
        b.cornerHi = b2Max(b.cornerHi, shape.m_vertices[i]);
    }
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
    b.xf.q = Rotation(angle);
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
    BoxesOf(b).moves = type != b2_staticBody;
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
    if (b.proxyId != GridBroadPhase::kNullProxy) broadPhase_.TouchProxy(b.proxyId);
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

// The collider's box where the body is, as the shape works it out; for an upright box on an
// unturned body that is its corners moved there (the same sums, so the same bits), which
// saves reading the shape.
void TriggerWorld::ComputeBox(const TriggerBody& b, const b2Transform& xf, b2AABB* box) {
    if (b.uprightBox && xf.q.s == 0.f && xf.q.c == 1.f) {
        const b2Vec2 r(b2_polygonRadius, b2_polygonRadius);
        box->lowerBound = (b.cornerLo + xf.p) - r;
        box->upperBound = (b.cornerHi + xf.p) + r;
        return;
    }
    b.shape.ComputeAABB(box, xf, 0);
}

void TriggerWorld::SynchronizeFixture(TriggerBody& b, const b2Transform& xf1,
                                      const b2Transform& xf2) {
    if (b.proxyId == GridBroadPhase::kNullProxy) return;
    BodyBoxes& boxes = BoxesOf(b);
    b2AABB aabb1, aabb;
    ComputeBox(b, xf1, &aabb1);
    ComputeBox(b, xf2, &boxes.box);
    boxes.upright = UprightAt(b.uprightBox, xf2.q, boxes.box);
    aabb.Combine(aabb1, boxes.box);
    const b2Vec2 displacement = boxes.box.GetCenter() - aabb1.GetCenter();
    if (GridBroadPhase::Fits(boxes.fat, aabb, displacement)) return;
    broadPhase_.MoveProxy(b.proxyId, aabb, displacement);
    boxes.fat = broadPhase_.GetFatAABB(b.proxyId);
}

void TriggerWorld::AddPair(int32_t slotA, int32_t slotB) {
    if (slotA == slotB) return;
    if (paired_.Contains(slotA, slotB)) return;  // one collider a body: the same pair
    const TriggerBody* a = bodies_[static_cast<size_t>(slotA)];
    const TriggerBody* b = bodies_[static_cast<size_t>(slotB)];
    if (a->type != b2_dynamicBody && b->type != b2_dynamicBody) return;
    if (!ShouldCollide(a->filter, b->filter)) return;
    if (!a->sensor && !b->sensor) return;  // two solid colliders: nothing to report
    const auto index = static_cast<int32_t>(contacts_.size());
    Contact& c = contacts_.emplace_back();
    c.a = a->slot;
    c.b = b->slot;
    paired_.Insert(c.a, c.b);
    for (int side = 0; side < 2; ++side) {
        int32_t& first = boxes_[static_cast<size_t>(side == 0 ? c.a : c.b)].firstEdge;
        const int32_t edge = 2 * index + side;
        c.next[side] = first;
        if (first >= 0) ContactOf(first).prev[first & 1] = edge;
        first = edge;
    }
}

void TriggerWorld::FindNewContacts() {
    PairSink sink{this};
    broadPhase_.UpdatePairs(&sink);
}

// Points the neighbours of `edge` in its body's list elsewhere: the one before it (or the
// list's head) on to `forward`, the one after it back to `back`.
void TriggerWorld::Repoint(int32_t edge, int32_t forward, int32_t back) {
    Contact& c = ContactOf(edge);
    const int side = edge & 1;
    const int32_t prev = c.prev[side], next = c.next[side];
    if (prev >= 0)
        ContactOf(prev).next[prev & 1] = forward;
    else
        boxes_[static_cast<size_t>(side == 0 ? c.a : c.b)].firstEdge = forward;
    if (next >= 0) ContactOf(next).prev[next & 1] = back;
}

// Takes an edge out of its body's list.
void TriggerWorld::Unlink(int32_t edge) {
    const Contact& c = ContactOf(edge);
    const int side = edge & 1;
    Repoint(edge, c.next[side], c.prev[side]);
}

// A contact has moved to the place of `edge`'s: its neighbours learn of it.
void TriggerWorld::Relink(int32_t edge) {
    Repoint(edge, edge, edge);
}

void TriggerWorld::Queue(const Contact& c, bool begin) {
    if (!listener_) return;
    const TriggerBody& a = *bodies_[static_cast<size_t>(c.a)];
    const TriggerBody& b = *bodies_[static_cast<size_t>(c.b)];
    events_.push_back({uint64_t{a.serial} << 32 | b.serial, static_cast<uint32_t>(events_.size()),
                       c.a, c.b, begin});
}

void TriggerWorld::TellQueued() {
    if (events_.empty()) return;
    // A pair that begins and ends within one step keeps the order it happened in (not a stable
    // sort: that takes memory every step).
    std::sort(events_.begin(), events_.end(), [](const Event& x, const Event& y) {
        return x.order != y.order ? x.order < y.order : x.queued < y.queued;
    });
    if (listener_)
        for (const Event& e : events_)
            listener_->OnContact(*bodies_[static_cast<size_t>(e.a)],
                                 *bodies_[static_cast<size_t>(e.b)], e.begin);
    events_.clear();
}

// The last contact takes the place of the one destroyed.
void TriggerWorld::Destroy(size_t index) {
    Contact& c = contacts_[index];
    if (c.touching) Queue(c, false);
    paired_.Erase(c.a, c.b);
    const auto at = static_cast<int32_t>(index);
    Unlink(2 * at);
    Unlink(2 * at + 1);
    const size_t last = contacts_.size() - 1;
    if (index != last) {
        contacts_[index] = contacts_[last];
        Relink(2 * at);
        Relink(2 * at + 1);
    }
    contacts_.pop_back();
}

void TriggerWorld::DestroyContactsOf(TriggerBody& b) {
    while (BoxesOf(b).firstEdge >= 0) Destroy(static_cast<size_t>(BoxesOf(b).firstEdge >> 1));
    TellQueued();
}

bool TriggerWorld::Touching(const Contact& c) const {
    const BodyBoxes& a = boxes_[static_cast<size_t>(c.a)];
    const BodyBoxes& b = boxes_[static_cast<size_t>(c.b)];
    if (a.upright && b.upright) {
        const Answer answer = UprightBoxes(a.box, b.box);
        if (answer != Answer::Unsure) return answer == Answer::Touching;
    } else if (Apart(a.box, b.box)) {
        return false;
    }
    const TriggerBody& ba = *bodies_[static_cast<size_t>(c.a)];
    const TriggerBody& bb = *bodies_[static_cast<size_t>(c.b)];
    return b2TestOverlap(&ba.shape, 0, &bb.shape, 0, ba.xf, bb.xf);
}

void TriggerWorld::Collide() {
    for (size_t i = 0; i < contacts_.size();) {
        Contact& c = contacts_[i];
        const BodyBoxes& a = boxes_[static_cast<size_t>(c.a)];
        const BodyBoxes& b = boxes_[static_cast<size_t>(c.b)];
        if (!a.moves && !b.moves) {
            ++i;
            continue;
        }
        if (!b2TestOverlap(a.fat, b.fat)) {
            Destroy(i);  // the last contact, not yet looked at, comes to i
            continue;
        }
        const bool touching = Touching(c);
        if (touching != c.touching) {
            c.touching = touching;
            Queue(c, touching);
        }
        ++i;
    }
    TellQueued();
}

void TriggerWorld::Solve(float h) {
    // Every enabled body that is not static moves by its velocity (dynamic ones under
    // gravity first), with Box2D's limits per step; then the broadphase learns of the move.
    for (TriggerBody* b = newest_; b; b = b->older) {
        if (!b->enabled || b->type == b2_staticBody) continue;
        const b2Vec2 c0 = b->sweep.c;
        const float a0 = b->sweep.a;
        b2Vec2 v = b->velocity;
        float w = b->angularVelocity;
        b->sweep.c0 = c0;
        b->sweep.a0 = a0;
        if (b->type == b2_dynamicBody) {
            v += h * b->invMass * (b->gravityScale * b->mass * gravity_);  // no damping
        }
        b2Vec2 translation = h * v;
        if (b2Dot(translation, translation) > b2_maxTranslationSquared)
            v *= b2_maxTranslation / translation.Length();
        float rotation = h * w;
        if (rotation * rotation > b2_maxRotationSquared) w *= b2_maxRotation / b2Abs(rotation);
        const b2Vec2 c = c0 + h * v;
        const float a = a0 + h * w;
        b->sweep.c = c;
        b->sweep.a = a;
        b->velocity = v;
        b->angularVelocity = w;
        // The body's rotation is always the one of its angle, so a body that did not turn
        // keeps it, and it is the rotation where the body was.
        b2Transform xf1;
        xf1.q = b->xf.q;
        if (std::bit_cast<uint32_t>(a) != std::bit_cast<uint32_t>(a0)) b->xf.q = Rotation(a);
        b->xf.p = c - b2Mul(b->xf.q, b->sweep.localCenter);
        // Where it was, as Box2D works it out from the sweep.
        xf1.p = c0 - b2Mul(xf1.q, b->sweep.localCenter);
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
