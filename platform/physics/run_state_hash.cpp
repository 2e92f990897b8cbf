/*
 * Folds the run's generator, its active rigidbodies and the values added by the run's hook into
 * one 64-bit digest, in a fixed order because the hash depends on order.
 */
#include "platform/physics/run_state_hash.h"

#include "platform/engine/game_object.h"
#include "platform/engine/random.h"
#include "platform/engine/world.h"
#include "platform/physics/rigidbody2d.h"

namespace physics {

uint64_t RunStateHash(const engine::World& world) {
    StateHash h;
    const engine::RandomSource& run = engine::Random::Run();
    h.Add(run.state());
    h.Add(run.increment());
    // Creation order: the same in every run that went the same way.
    for (engine::Component* c : world.OfClass<Rigidbody2D>()) {
        // Inactive objects add nothing, so their state cannot change the digest.
        if (!c || !c->gameObject().activeInHierarchy()) continue;
        auto& body = static_cast<Rigidbody2D&>(*c);
        const engine::GameObject& o = body.gameObject();
        engine::Vec3 p = o.position();
        engine::Vec2 v = body.velocity();
        h.Add(p.x);
        h.Add(p.y);
        h.Add(o.rotation());
        h.Add(v.x);
        h.Add(v.y);
        h.Add(body.angularVelocity());
    }
    // Without a hook the digest ends with the bodies.
    if (RunStateValues::add) RunStateValues::add(h);
    return h.value();
}

}  // namespace physics
