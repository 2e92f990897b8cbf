// One frame of the engine loop: shown objects with a trivial component each, and moving
// dynamic bodies with trigger colliders, as many per area as 500 in a 6 x 10 box (the box grows
// with the number of bodies). Arguments: objects, bodies. The game's case is 2,000 and 500; the
// runs with bodies only show how the cost per body (`per_body`) scales. `contacts` counts the
// pairs whose boxes overlap after the run, `allocs_per_frame` the heap allocations of a frame.
// `contacts_per_body` shows that in the smaller boxes more bodies are near a wall, with fewer
// neighbours: a body there costs less than one in the open.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "bench/count_allocations.h"
#include "platform/engine/game_object.h"
#include "platform/engine/random.h"
#include "platform/engine/time.h"
#include "platform/engine/world.h"
#include "platform/physics/box_collider2d.h"
#include "platform/physics/physics2d.h"
#include "platform/physics/rigidbody2d.h"

namespace {

class Spinner : public engine::Component {
    COMPONENT(Spinner)
public:
    static void Reflect(reflect::Builder<Spinner>&) {}
    float angle = 0;
    void Update() override { angle += engine::Time::deltaTime; }
};
REGISTER_COMPONENT(Spinner);

// Keeps a body inside the box by turning it around at the walls.
class Bouncer : public engine::Component {
    COMPONENT(Bouncer)
public:
    static void Reflect(reflect::Builder<Bouncer>&) {}
    static inline float halfWidth = 3, halfHeight = 5;
    physics::Rigidbody2D* rb = nullptr;
    int contacts = 0;
    void Awake() override { rb = gameObject().GetComponent<physics::Rigidbody2D>(); }
    void Update() override {
        engine::Vec3 p = gameObject().position();
        engine::Vec2 v = rb->velocity();
        if ((p.x < -halfWidth && v.x < 0) || (p.x > halfWidth && v.x > 0)) v.x = -v.x;
        if ((p.y < -halfHeight && v.y < 0) || (p.y > halfHeight && v.y > 0)) v.y = -v.y;
        rb->SetVelocity(v);
    }
    void OnTriggerEnter2D(engine::GameObject&) override { ++contacts; }
};
REGISTER_COMPONENT(Bouncer);

void BM_EngineFrame(benchmark::State& state) {
    const auto objects = static_cast<int>(state.range(0));
    const auto bodies = static_cast<int>(state.range(1));
    const float grow = std::sqrt(static_cast<float>(bodies) / 500.f);
    Bouncer::halfWidth = 3 * grow;
    Bouncer::halfHeight = 5 * grow;
    engine::World world;
    engine::World::current = &world;
    world.physics = std::make_unique<physics::Physics2D>(world);
    engine::Random::InitState(7);
    engine::Time::timeScale = 1;
    engine::Time::fixedDeltaTime = 0.02f;
    world.BeginBuild();  // configure everything before creation work runs, as scenes do
    for (int i = 0; i < objects; ++i) world.CreateObject("spinner").AddComponent<Spinner>();
    for (int i = 0; i < bodies; ++i) {
        auto& o = world.CreateObject("body");
        o.SetPosition({engine::Random::Range(-Bouncer::halfWidth, Bouncer::halfWidth),
                       engine::Random::Range(-Bouncer::halfHeight, Bouncer::halfHeight), 0});
        auto& rb = o.AddComponent<physics::Rigidbody2D>();
        rb.gravityScale = 0;
        auto& box = o.AddComponent<physics::BoxCollider2D>();
        box.size = {0.2f, 0.2f};
        o.AddComponent<Bouncer>();
        rb.SetVelocity({engine::Random::Range(-2.f, 2.f), engine::Random::Range(-2.f, 2.f)});
    }
    world.EndBuild();
    for (int i = 0; i < 60; ++i) world.Frame(1.f / 60.f);  // contacts made, buffers grown
    const size_t before = allocations;
    for (auto _ : state) world.Frame(1.f / 60.f);
    state.counters["allocs_per_frame"] =
        static_cast<double>(allocations - before) / static_cast<double>(state.iterations());
    const int contacts = physics::Physics2D::Of(&world)->contactCount();
    state.counters["contacts"] = contacts;
    state.counters["contacts_per_body"] = static_cast<double>(contacts) / bodies;
    state.counters["per_body"] = benchmark::Counter(
        bodies, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    world.UnloadScene();
    engine::World::current = nullptr;
}
BENCHMARK(BM_EngineFrame)
    ->ArgNames({"objects", "bodies"})
    ->Args({2000, 500})
    ->Args({0, 100})
    ->Args({0, 1000})
    ->Args({0, 5000})
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
