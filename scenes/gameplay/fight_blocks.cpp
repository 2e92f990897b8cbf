// Building blocks of the fight's templates and its particle effects.
#include "arena/destroy_by_boundary.h"
#include "fight/aim_at_ship.h"
#include "fight/fight_director.h"
#include "platform/engine/world.h"
#include "platform/physics/box_collider2d.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/render/particle_system.h"
#include "platform/render/sprite_renderer.h"
#include "scenes/gameplay/arena_templates.h"
#include "scenes/gameplay/fight_content.h"
#include "scenes/tuning/fight_tuning.h"

namespace fight_content {

// The collider has to be added before OnLayer runs, since OnLayer looks it up on the object and
// would otherwise leave the filter at its defaults.
void Body(engine::GameObject& o, engine::Vec2 box, uint16_t category, float gravityScale) {
    auto& rb = o.AddComponent<physics::Rigidbody2D>();
    rb.gravityScale = gravityScale;
    o.AddComponent<physics::BoxCollider2D>().size = box;
    OnLayer(o, category);
}

// Does nothing on an object without a box collider. With the mask at 0x0001, an enemy (0x0002) and
// an enemy shot (0x0004) share no bit with each other's mask, so they never pair.
void OnLayer(engine::GameObject& o, uint16_t category) {
    if (auto* box = o.GetComponent<physics::BoxCollider2D>()) {
        box->categoryBits = category;
        box->maskBits = layer::kDefault;
    }
}

void Sprite(engine::GameObject& o, const std::string& shape, engine::Vec2 size, int order,
            engine::Color color) {
    auto& s = o.AddComponent<render::SpriteRenderer>();
    s.shape = shape;
    s.size = size;
    s.sortingOrder = order;
    s.color = color;
}

// Needs a current world, which it uses unchecked. Position and rotation are relative to the
// parent. Children are appended in call order, and some weapons find their fire points by that
// order.
engine::GameObject& Child(engine::GameObject& parent, const std::string& name, engine::Vec2 local,
                          float rotation) {
    auto& c = engine::World::current->CreateObject(name, "Untagged", &parent);
    c.SetLocalPosition({local, 0});
    c.SetLocalRotation(rotation);
    return c;
}

void AimAtTheShip(engine::GameObject& firePoint) {
    firePoint.AddComponent<AimAtShip>().cone = fight_tuning::kAimCone;
}

void RemoveWhenOffscreen(engine::GameObject& o) {
    o.AddComponent<DestroyByBoundary>();
}

// Pressure 0 returns the speed unchanged and pressure 1 returns it times 1 plus the full gain. The
// result is a plain number, so whoever stores it keeps the pressure of that moment.
float Faster(float speed) {
    return speed * (1 + fight_tuning::kSpeedGainAtFull * FightDirector::pressure);
}

// Pressure raises the rate of fire, so the time between shots is divided by it. With a full rate
// of 2, for example, a reload of 1 s becomes 0.67 s at pressure 0.5 and 0.5 s at pressure 1.
float Sooner(float reload) {
    return reload / (1 + (fight_tuning::kGunRateAtFull - 1) * FightDirector::pressure);
}

// ---- effects ---------------------------------------------------------------------------------

namespace {
// Wraps finished settings in a template, unlike arena::Burst, which makes the settings; Sparks
// therefore names that one in full. The settings are copied into the lambda because they must
// outlast this call.
engine::Template Burst(const char* name, render::ParticleSettings settings) {
    return {name, "Untagged", [settings](engine::GameObject& o) {
                o.AddComponent<render::ParticleSystem>().settings = settings;
            }};
}
// Takes the size last, while arena::Burst wants it before the colours, so mind the order when
// moving numbers between the two.
render::ParticleSettings Sparks(int burst, float speedMax, float life, engine::Color from,
                                engine::Color to, float size) {
    render::ParticleSettings s = arena::Burst(burst, speedMax, life, size, from, to);
    s.shape = "fight.spark";
    return s;
}
}  // namespace

// In this and the effects below, the end colour has alpha 0, so the sparks fade out as they
// shrink. Here they fly at 1 to 4 and shrink from 0.16 to 0.024.
const engine::Template& SmallExplosion() {
    static const engine::Template t = Burst(
        "SmallExplosion", Sparks(18, 4, 0.45f, {1, 0.8f, 0.3f, 1}, {1, 0.2f, 0.05f, 0}, 0.16f));
    return t;
}
const engine::Template& BigExplosion() {
    static const engine::Template t = Burst(
        "BigExplosion", Sparks(60, 7, 1.1f, {1, 0.95f, 0.6f, 1}, {0.9f, 0.2f, 0.1f, 0}, 0.3f));
    return t;
}
const engine::Template& StarBurst() {
    static const engine::Template t =
        Burst("StarBurst", Sparks(10, 2.5f, 0.4f, {1, 1, 0.6f, 1}, {1, 0.8f, 0.1f, 0}, 0.12f));
    return t;
}
const engine::Template& HealthBurst() {
    static const engine::Template t = Burst(
        "HealthBurst", Sparks(16, 2.5f, 0.5f, {0.6f, 1, 0.7f, 1}, {0.1f, 0.8f, 0.3f, 0}, 0.14f));
    return t;
}
const engine::Template& HitSpark() {
    static const engine::Template t =
        Burst("HitSpark", Sparks(8, 3, 0.3f, {1, 0.7f, 1, 1}, {0.8f, 0.1f, 0.6f, 0}, 0.12f));
    return t;
}

}  // namespace fight_content
