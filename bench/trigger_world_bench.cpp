// The trigger world alone, without the engine around it: one step of moving dynamic bodies
// with upright box triggers, as many per area as 500 in a 6 x 10 box (the box grows with the
// number of bodies), turned around at its walls. Argument: bodies. `per_body` is the cost of a
// step per body, `contacts_per_body` shows how many neighbours each has (fewer in a small box,
// where more of them are near a wall).
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "bench/count_allocations.h"
#include "platform/engine/random.h"
#include "platform/physics/trigger_world.h"

namespace {

struct Counter : physics::ContactListener {
    long events = 0;
    void OnContact(physics::TriggerBody&, physics::TriggerBody&, bool) override { ++events; }
};

void BM_TriggerWorldStep(benchmark::State& state) {
    const auto count = static_cast<int>(state.range(0));
    const float grow = std::sqrt(static_cast<float>(count) / 500.f);
    const float halfWidth = 3 * grow, halfHeight = 5 * grow;
    engine::Random::InitState(7);
    physics::TriggerWorld world(b2Vec2(0, -9.81f));
    Counter counter;
    world.SetListener(&counter);
    std::vector<physics::TriggerBody> bodies(static_cast<size_t>(count));
    b2PolygonShape box;
    box.SetAsBox(0.1f, 0.1f);
    for (auto& b : bodies) {
        world.AddBody(b, b2_dynamicBody,
                      b2Vec2(engine::Random::Range(-halfWidth, halfWidth),
                             engine::Random::Range(-halfHeight, halfHeight)),
                      0, true);
        b.gravityScale = 0;
        world.SetShape(b, box, b2Filter{}, true);
        b.SetVelocity(b2Vec2(engine::Random::Range(-2.f, 2.f), engine::Random::Range(-2.f, 2.f)));
    }
    auto step = [&] {
        for (auto& b : bodies) {
            const b2Vec2 p = b.position();
            b2Vec2 v = b.velocity;
            if ((p.x < -halfWidth && v.x < 0) || (p.x > halfWidth && v.x > 0)) v.x = -v.x;
            if ((p.y < -halfHeight && v.y < 0) || (p.y > halfHeight && v.y > 0)) v.y = -v.y;
            b.SetVelocity(v);
        }
        world.Step(0.02f);
    };
    for (int i = 0; i < 60; ++i) step();  // contacts made, buffers grown
    const size_t before = allocations;
    for (auto _ : state) step();
    state.counters["allocs_per_step"] =
        static_cast<double>(allocations - before) / static_cast<double>(state.iterations());
    state.counters["contacts_per_body"] = static_cast<double>(world.contactCount()) / count;
    state.counters["per_body"] = benchmark::Counter(
        count, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    for (auto& b : bodies) world.RemoveBody(b);
}
BENCHMARK(BM_TriggerWorldStep)
    ->ArgName("bodies")
    ->Arg(100)
    ->Arg(1000)
    ->Arg(5000)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
