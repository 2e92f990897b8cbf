// One frame of the engine loop: 2,000 shown objects with a trivial component each, and 500
// moving dynamic bodies with trigger colliders in a 6 x 10 area.
#include <benchmark/benchmark.h>

#include <memory>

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

// Keeps a body inside the 6 x 10 box by turning it around at the walls.
class Bouncer : public engine::Component {
    COMPONENT(Bouncer)
public:
    static void Reflect(reflect::Builder<Bouncer>&) {}
    physics::Rigidbody2D* rb = nullptr;
    int contacts = 0;
    void Awake() override { rb = gameObject().GetComponent<physics::Rigidbody2D>(); }
    void Update() override {
        engine::Vec3 p = gameObject().position();
        engine::Vec2 v = rb->velocity();
        if ((p.x < -3 && v.x < 0) || (p.x > 3 && v.x > 0)) v.x = -v.x;
        if ((p.y < -5 && v.y < 0) || (p.y > 5 && v.y > 0)) v.y = -v.y;
        rb->SetVelocity(v);
    }
    void OnTriggerEnter2D(engine::GameObject&) override { ++contacts; }
};
REGISTER_COMPONENT(Bouncer);

void BM_EngineFrame(benchmark::State& state) {
    engine::World world;
    engine::World::current = &world;
    world.physics = std::make_unique<physics::Physics2D>(world);
    engine::Random::InitState(7);
    engine::Time::timeScale = 1;
    engine::Time::fixedDeltaTime = 0.02f;
    world.BeginBuild();  // configure everything before creation work runs, as scenes do
    for (int i = 0; i < 2000; ++i) world.CreateObject("spinner").AddComponent<Spinner>();
    for (int i = 0; i < 500; ++i) {
        auto& o = world.CreateObject("body");
        o.SetPosition({engine::Random::Range(-3.f, 3.f), engine::Random::Range(-5.f, 5.f), 0});
        auto& rb = o.AddComponent<physics::Rigidbody2D>();
        rb.gravityScale = 0;
        auto& box = o.AddComponent<physics::BoxCollider2D>();
        box.size = {0.2f, 0.2f};
        o.AddComponent<Bouncer>();
        rb.SetVelocity({engine::Random::Range(-2.f, 2.f), engine::Random::Range(-2.f, 2.f)});
    }
    world.EndBuild();
    world.Frame(1.f / 60.f);
    state.counters["contacts"] = physics::Physics2D::Of(&world)->contactCount();
    for (auto _ : state) world.Frame(1.f / 60.f);
    world.UnloadScene();
    engine::World::current = nullptr;
}
BENCHMARK(BM_EngineFrame)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
