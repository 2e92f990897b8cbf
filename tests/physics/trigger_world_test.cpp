// The trigger world against Box2D's own world: the same bodies, moves, teleports, hides,
// retypes and removals on both, step by step, must give the same contacts beginning and ending
// at the same steps with the same bodies first, the same number of contacts, and the same
// places. Within one step the events are compared as sets: Box2D's order there follows the
// shape of its broadphase tree, the trigger world's the bodies' creation order.
#include "platform/physics/trigger_world.h"

#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace {

using physics::TriggerBody;
using physics::TriggerWorld;

struct Lcg {
    uint32_t s;
    float Next() {
        s = s * 1664525u + 1013904223u;
        return static_cast<float>(s >> 8) / static_cast<float>(1u << 24);
    }
    float Range(float a, float b) { return a + (b - a) * Next(); }
    int Below(int n) { return static_cast<int>(Next() * static_cast<float>(n)) % n; }
};

struct Event {
    int a, b;
    bool begin;
    bool operator==(const Event&) const = default;
};

// A step's events, in a fixed order.
std::string Show(std::vector<Event> events) {
    std::sort(events.begin(), events.end(), [](const Event& x, const Event& y) {
        return std::tie(x.a, x.b, x.begin) < std::tie(y.a, y.b, y.begin);
    });
    std::string s;
    for (const Event& e : events)
        s += (e.begin ? "+" : "-") + std::to_string(e.a) + "/" + std::to_string(e.b) + " ";
    return s;
}

// Box2D's world set up as the game used it: sensors report on resting bodies, no continuous
// collision, one solver iteration.
class Reference : public b2ContactListener {
public:
    Reference() : world(b2Vec2(0.f, -9.81f)) {
        world.SetAllowSleeping(false);
        world.SetContinuousPhysics(false);
        world.SetContactListener(this);
    }
    void BeginContact(b2Contact* c) override { Record(c, true); }
    void EndContact(b2Contact* c) override { Record(c, false); }
    void Record(b2Contact* c, bool begin) {
        if (!c->GetFixtureA()->IsSensor() && !c->GetFixtureB()->IsSensor()) return;
        events.push_back({static_cast<int>(c->GetFixtureA()->GetBody()->GetUserData().pointer),
                          static_cast<int>(c->GetFixtureB()->GetBody()->GetUserData().pointer),
                          begin});
    }
    b2World world;
    std::vector<Event> events;
};

struct Numbered : TriggerBody {
    int id = 0;
};

class Ours : public physics::ContactListener {
public:
    Ours() : world(b2Vec2(0.f, -9.81f)) { world.SetListener(this); }
    void OnContact(TriggerBody& a, TriggerBody& b, bool begin) override {
        events.push_back({static_cast<Numbered&>(a).id, static_cast<Numbered&>(b).id, begin});
    }
    TriggerWorld world;
    std::vector<Event> events;
};

struct Pair {
    b2Body* theirs = nullptr;
    b2Fixture* fixture = nullptr;
    std::unique_ptr<Numbered> ours;
    bool upright = false;  // never turned (the common case in the game, tested apart)
};

class TriggerWorldTest : public ::testing::TestWithParam<int> {
protected:
    Reference ref;
    Ours ours;
    std::vector<Pair> bodies;
    Lcg rng{0};
    int nextId = 1;
    bool solids = false;    // some colliders are not triggers
    float reach = 1;        // how far from the middle bodies are placed
    float adds = 0.15f;     // how often a change adds a body
    float removes = 0.10f;  // and how often it removes one

    b2BodyType RandomType() {
        float r = rng.Next();
        return r < 0.6f ? b2_dynamicBody : (r < 0.9f ? b2_kinematicBody : b2_staticBody);
    }

    void GiveShape(Pair& p) {
        b2PolygonShape shape;
        // Now and then a collider as big as a wall.
        const float size = rng.Next() < 0.05f ? 8.f : 1.f;
        shape.SetAsBox(rng.Range(0.05f, 0.5f) * size, rng.Range(0.05f, 0.5f) * size,
                       b2Vec2(rng.Range(-0.2f, 0.2f), rng.Range(-0.2f, 0.2f)), 0.f);
        b2Filter filter;
        filter.categoryBits = static_cast<uint16>(1u << rng.Below(3));
        filter.maskBits = rng.Next() < 0.8f ? 0xFFFF : static_cast<uint16>(1u << rng.Below(3));
        // Solid colliders sit on bodies that are not dynamic: Box2D would push two of them apart.
        bool sensor = !solids || p.theirs->GetType() == b2_dynamicBody || rng.Next() < 0.5f;
        if (p.fixture) {
            p.theirs->DestroyFixture(p.fixture);
            ours.world.RemoveShape(*p.ours);
        }
        b2FixtureDef fd;
        fd.shape = &shape;
        fd.isSensor = sensor;
        fd.filter = filter;
        fd.density = 1.f;
        p.fixture = p.theirs->CreateFixture(&fd);
        ours.world.SetShape(*p.ours, shape, filter, sensor);
    }

    void Add() {
        Pair p;
        b2BodyDef def;
        def.type = RandomType();
        def.position.Set(rng.Range(-3, 3) * reach, rng.Range(-5, 5) * reach);
        p.upright = rng.Next() < 0.4f;
        def.angle = p.upright ? 0.f : rng.Range(-3, 3);
        def.gravityScale = rng.Next() < 0.3f ? 1.f : 0.f;
        def.enabled = rng.Next() < 0.9f;
        def.userData.pointer = static_cast<uintptr_t>(nextId);
        p.theirs = ref.world.CreateBody(&def);
        p.ours = std::make_unique<Numbered>();
        p.ours->id = nextId++;
        ours.world.AddBody(*p.ours, def.type, def.position, def.angle, def.enabled);
        p.ours->gravityScale = def.gravityScale;
        if (rng.Next() < 0.9f) GiveShape(p);
        bodies.push_back(std::move(p));
    }

    void Mess(Pair& p) {
        float r = rng.Next();
        if (r < 0.3f) {
            b2Vec2 v(rng.Range(-4, 4), rng.Range(-4, 4));
            p.theirs->SetLinearVelocity(v);
            p.ours->SetVelocity(v);
        } else if (r < 0.4f && !p.upright) {
            float w = rng.Range(-6, 6);
            p.theirs->SetAngularVelocity(w);
            p.ours->SetAngularVelocity(w);
        } else if (r < 0.6f) {
            b2Vec2 at(rng.Range(-3, 3) * reach, rng.Range(-5, 5) * reach);
            float angle = p.upright ? 0.f : rng.Range(-3, 3);
            p.theirs->SetTransform(at, angle);
            ours.world.SetTransform(*p.ours, at, angle);
        } else if (r < 0.75f) {
            bool on = !p.theirs->IsEnabled();
            p.theirs->SetEnabled(on);
            ours.world.SetEnabled(*p.ours, on);
        } else if (r < 0.85f) {
            b2BodyType t = RandomType();
            if (p.fixture && !p.fixture->IsSensor() && t == b2_dynamicBody) t = b2_kinematicBody;
            p.theirs->SetType(t);
            ours.world.SetType(*p.ours, t);
        } else {
            GiveShape(p);
        }
    }

    void Remove(size_t i) {
        ref.world.DestroyBody(bodies[i].theirs);
        ours.world.RemoveBody(*bodies[i].ours);
        bodies.erase(bodies.begin() + static_cast<std::ptrdiff_t>(i));
    }

    void Run(int steps, int startBodies) {
        for (int i = 0; i < startBodies; ++i) Add();
        for (int step = 0; step < steps; ++step) {
            int changes = rng.Below(6);
            for (int k = 0; k < changes; ++k) {
                float r = rng.Next();
                if (bodies.empty() || r < adds) {
                    Add();
                    continue;
                }
                size_t i = static_cast<size_t>(rng.Below(static_cast<int>(bodies.size())));
                if (r < adds + removes)
                    Remove(i);
                else
                    Mess(bodies[i]);
            }
            // Bodies that wander far are brought back, so that they keep meeting.
            for (Pair& p : bodies) {
                b2Vec2 at = p.theirs->GetPosition();
                if (std::abs(at.x) > 4 * reach || std::abs(at.y) > 6 * reach) {
                    p.theirs->SetTransform(b2Vec2(0, 0), p.theirs->GetAngle());
                    ours.world.SetTransform(*p.ours, b2Vec2(0, 0), p.ours->angle());
                }
            }
            ref.world.Step(0.02f, 1, 1);
            ours.world.Step(0.02f);
            ASSERT_EQ(Show(ref.events), Show(ours.events)) << "step " << step;
            ASSERT_EQ(ref.world.GetContactCount(), ours.world.contactCount());
            for (const Pair& p : bodies) {
                // Positions go through the rotation, whose sine and cosine are the game's own
                // (the same on every platform) where Box2D's are the C library's: they may part
                // in the last bits, and so may the velocities that touching bodies get.
                ASSERT_NEAR(p.theirs->GetPosition().x, p.ours->position().x, 1e-5f)
                    << "step " << step;
                ASSERT_NEAR(p.theirs->GetPosition().y, p.ours->position().y, 1e-5f)
                    << "step " << step;
                ASSERT_EQ(p.theirs->GetAngle(), p.ours->angle()) << "step " << step;
                ASSERT_NEAR(p.theirs->GetLinearVelocity().x, p.ours->velocity.x, 1e-5f);
                ASSERT_NEAR(p.theirs->GetLinearVelocity().y, p.ours->velocity.y, 1e-5f);
            }
            seen += static_cast<int>(ours.events.size());
            ref.events.clear();
            ours.events.clear();
        }
        // Removing everything ends every contact still touching.
        while (!bodies.empty()) Remove(bodies.size() - 1);
        EXPECT_EQ(Show(ref.events), Show(ours.events));
    }
    int seen = 0;
};

TEST_P(TriggerWorldTest, TriggersBeginAndEndAsInBox2D) {
    rng.s = static_cast<uint32_t>(GetParam());
    Run(400, 60);
    EXPECT_GT(seen, 200);  // the run did make and end contacts
}

TEST_P(TriggerWorldTest, TriggersMeetSolidCollidersAsInBox2D) {
    rng.s = static_cast<uint32_t>(GetParam()) + 1000;
    solids = true;
    Run(300, 60);
    EXPECT_GT(seen, 100);
}

// A world that keeps emptying and filling again: the broadphase's ids, which decide which body
// of a pair comes first, are handed out differently while it has fewer than two boxes.
TEST_P(TriggerWorldTest, BodiesComingAndGoingInAnAlmostEmptyWorld) {
    rng.s = static_cast<uint32_t>(GetParam()) + 2000;
    solids = GetParam() % 2 == 0;
    reach = 0.1f;
    adds = removes = 0.3f;
    Run(600, 2);
    EXPECT_GT(seen, 100);
}

INSTANTIATE_TEST_SUITE_P(Seeds, TriggerWorldTest, ::testing::Values(1, 2, 3, 4));

}  // namespace

namespace {

// Two unturned boxes a hair's breadth from touching, side by side and corner to corner, near
// the middle and far out: whether they touch is what Box2D's overlap test says, which counts
// the rounding of the boxes' corners and a small tolerance.
TEST(TriggerWorldEdges, UnturnedBoxesTouchExactlyWhenBox2DSaysSo) {
    const float radii = 2 * b2_polygonRadius;
    const float diagonal = radii / std::sqrt(2.f);
    struct Case {
        float gapX, gapY;  // between the boxes' cores
    };
    std::vector<Case> cases;
    for (float d : {-2e-4f, -2e-5f, -1e-6f, 0.f, 1e-6f, 2e-6f, 2e-5f, 2e-4f}) {
        cases.push_back({radii + d, -0.1f});
        cases.push_back({-0.1f, radii + d});
        cases.push_back({diagonal + d, diagonal + d});
    }
    int touching = 0, apart = 0;
    for (float origin : {0.f, 37.f, 3000.f})
        for (const Case& c : cases) {
            Reference ref;
            Ours ours;
            const float half = 0.25f;
            const b2Vec2 at[2] = {b2Vec2(origin, -origin),
                                  b2Vec2(origin + 2 * half + c.gapX, -origin + 2 * half + c.gapY)};
            Numbered mine[2];
            for (int i = 0; i < 2; ++i) {
                b2BodyDef def;
                def.type = i == 0 ? b2_staticBody : b2_dynamicBody;
                def.gravityScale = 0;
                def.position = at[i];
                def.userData.pointer = static_cast<uintptr_t>(i + 1);
                b2PolygonShape shape;
                // Core half-widths of `half`: the box grows by the rounding radius.
                shape.SetAsBox(half, half);
                b2FixtureDef fd;
                fd.shape = &shape;
                fd.isSensor = true;
                ref.world.CreateBody(&def)->CreateFixture(&fd);
                mine[i].id = i + 1;
                ours.world.AddBody(mine[i], def.type, def.position, 0.f, true);
                mine[i].gravityScale = 0;
                ours.world.SetShape(mine[i], shape, b2Filter{}, true);
            }
            ref.world.Step(0.02f, 1, 1);
            ours.world.Step(0.02f);
            EXPECT_EQ(Show(ref.events), Show(ours.events))
                << "gaps " << c.gapX << ", " << c.gapY << " at " << origin;
            (ref.events.empty() ? apart : touching) += 1;
            ours.world.RemoveBody(mine[0]);
            ours.world.RemoveBody(mine[1]);
        }
    EXPECT_GT(touching, 10);
    EXPECT_GT(apart, 10);
}

}  // namespace

namespace {

// Contacts that begin or end together are told by the bodies' creation, first body first.
TEST(TriggerWorldOrder, ContactsToldTogetherComeInTheBodiesCreationOrder) {
    Ours ours;
    Numbered bodies[4];
    b2PolygonShape shape;
    shape.SetAsBox(0.5f, 0.5f);
    for (int i = 0; i < 4; ++i) {
        bodies[i].id = i + 1;
        // Placed so that the later ones lie further left and down, against any order of place.
        const float at = -0.1f * static_cast<float>(i);
        ours.world.AddBody(bodies[i], b2_dynamicBody, b2Vec2(at, at), 0, true);
        bodies[i].gravityScale = 0;
        ours.world.SetShape(bodies[i], shape, b2Filter{}, true);
    }
    ours.world.Step(0.02f);
    const std::vector<Event> began = {{1, 2, true}, {1, 3, true}, {1, 4, true},
                                      {2, 3, true}, {2, 4, true}, {3, 4, true}};
    EXPECT_EQ(ours.events, began);
    ours.events.clear();
    ours.world.RemoveBody(bodies[1]);
    const std::vector<Event> ended = {{1, 2, false}, {2, 3, false}, {2, 4, false}};
    EXPECT_EQ(ours.events, ended);
    for (int i : {0, 2, 3}) ours.world.RemoveBody(bodies[i]);
}

}  // namespace
