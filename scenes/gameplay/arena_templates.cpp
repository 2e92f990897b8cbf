/*
 * Describes how to build the ships' bullets, the star and the one-shot effects, as templates whose
 * stored function fills in an empty object each time a copy is made. The public getters each keep
 * their template in a function-local static, made on first call and shared afterwards, so the
 * references and pointers they return stay valid for later use. A bullet's build calls the effect
 * getters to give the bullet its blasts, and the star's build ends in a hook that the fight fills
 * in. Values read inside a build function are those of the moment a copy is built, not of when the
 * template was made.
 */
#include "scenes/gameplay/arena_templates.h"

#include <array>

#include "arena/destroy_by_boundary.h"
#include "platform/engine/game_object.h"
#include "platform/engine/world.h"
#include "platform/physics/box_collider2d.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/render/particle_system.h"
#include "platform/render/sprite_renderer.h"
#include "run/accessibility.h"
#include "run/time_manager.h"
#include "scenes/art/palette.h"
#include "scenes/gameplay/hit_feedback.h"
#include "scenes/tuning/ship_tuning.h"
#include "ships/bullet.h"
#include "ships/ship_table.h"

namespace arena {

namespace {

using engine::Color;
using engine::GameObject;

// Gravity is passed in because bullets use 0 and fly by their own speed, while the star uses its
// tuned scale. The box is a trigger, so it reports contact without pushing what it meets.
void AddTriggerBody(GameObject& o, engine::Vec2 size, float gravityScale) {
    auto& body = o.AddComponent<physics::Rigidbody2D>();
    body.gravityScale = gravityScale;
    auto& box = o.AddComponent<physics::BoxCollider2D>();
    box.size = size;
    box.isTrigger = true;
}

// Looked up while a bullet is being built, because the templates outlive a world and must not hold
// on to one world's manager. Gives null when no world is current.
TimeManager* SceneTimeManager() {
    engine::World* w = engine::World::current;
    return w ? w->Find<TimeManager>() : nullptr;
}

// `ship` is 1 to 5 and indexes both tables as `ship - 1`; BulletTemplate passes just those five
// numbers. The lambda's reference binds to the table entry itself, not to this function's local
// name, so it still holds after the return.
engine::Template MakeBullet(int ship) {
    const ship_tuning::ShipLayout& look = ship_tuning::kShips[ship - 1];
    return {std::string("Bullet") + std::to_string(ship), kShipTraits[ship - 1].bulletTag,
            [&look](GameObject& o) {
                AddTriggerBody(o, look.bulletSize, 0);
                auto& sprite = o.AddComponent<render::SpriteRenderer>();
                sprite.shape = look.bulletShape;
                // The drawing scale is read per copy, so a changed setting shows on bullets built
                // afterwards. The collider keeps the unscaled size, so hits are the same at each
                // scale.
                sprite.size = look.bulletSize * accessibility::BulletDrawScale();  // box unchanged
                sprite.additive = true;
                sprite.sortingOrder = 20;
                auto& bullet = o.AddComponent<Bullet>();
                bullet.speed = look.bulletSpeed;
                // The bullet keeps plain pointers to these templates; their static storage makes
                // that valid for as long as the bullet lives.
                bullet.ColFx = &BulletHitFx();
                bullet.DesFx = &BossBlastFx();
                bullet.MinFx = &MiniBossBlastFx();
                bullet.timeManager = SceneTimeManager();
                o.AddComponent<DestroyByBoundary>();
            }};
}

// `settings` is captured by value because the parameter is gone by the time a copy is built.
engine::Template MakeEffect(const char* name, render::ParticleSettings settings) {
    return {name, "Untagged", [settings](GameObject& o) {
                o.AddComponent<render::ParticleSystem>().settings = settings;
            }};
}

// A pickup taken: its burst, a glow of its colour swelling round the ship, and its own sound.
engine::Template MakePickupEffect(const char* name, render::ParticleSettings settings,
                                  const char* clip, Color glow, float seconds) {
    // The capture copies the settings, colour and time, but of `clip` just the pointer. Pass a
    // string literal or other text that lives as long as the template.
    return {name, "Untagged", [=](GameObject& o) {
                o.AddComponent<render::ParticleSystem>().settings = settings;
                auto& sprite = o.AddComponent<render::SpriteRenderer>();
                sprite.shape = "ship_glow";
                sprite.color = glow;
                sprite.additive = true;
                sprite.sortingOrder = 31;
                auto& swell = o.AddComponent<SwellingGlow>();
                swell.seconds = seconds;
                o.AddComponent<EffectSound>().clip = clip;
            }};
}

}  // namespace

// For example speedMax 2.5 and size 0.08 give sparks of speed 0.625 to 2.5 that shrink to 0.012.
// Settings not assigned here keep their defaults, and a caller may still change the result, as the
// fight does with the shape.
render::ParticleSettings Burst(int count, float speedMax, float lifetime, float size, Color from,
                               Color to) {
    render::ParticleSettings s;
    s.burst = count;
    s.speedMin = speedMax * 0.25f;
    s.speedMax = speedMax;
    s.lifetime = lifetime;
    s.sizeStart = size;
    s.sizeEnd = size * 0.15f;
    s.colorStart = from;
    s.colorEnd = to;
    return s;
}

// All five are built on the first call, whichever ship asks. A number outside 1 to 5 falls back to
// ship 1: both 0 and 6 give index 0.
const engine::Template& BulletTemplate(int ship) {
    static const std::array<engine::Template, 5> bullets = {
        MakeBullet(1), MakeBullet(2), MakeBullet(3), MakeBullet(4), MakeBullet(5)};
    return bullets[static_cast<size_t>(ship >= 1 && ship <= 5 ? ship - 1 : 0)];
}

const engine::Template& StarTemplate() {
    static const engine::Template star{"Star", "Star", [](GameObject& o) {
                                           AddTriggerBody(o, ship_tuning::kStarSize,
                                                          ship_tuning::kStarGravityScale);
                                           auto& sprite = o.AddComponent<render::SpriteRenderer>();
                                           sprite.shape = "arena_star";
                                           sprite.size = ship_tuning::kStarSize;
                                           sprite.sortingOrder = 15;
                                           o.AddComponent<DestroyByBoundary>();
                                           // The hook is read at each build, so it may be set
                                           // after this template exists. While it is null, the
                                           // star keeps just the arena's parts.
                                           if (starBehaviour) starBehaviour(o);
                                       }};
    return star;
}

const engine::Template& StarTakenFx() {
    static const engine::Template t = MakePickupEffect(
        "StarTakenFx", Burst(14, 3, 0.4f, 0.12f, {1, 0.9f, 0.3f, 1}, {1, 0.6f, 0.1f, 0}), "star",
        palette::kStarPickup, 0.35f);
    return t;
}
const engine::Template& GemTakenFx() {
    static const engine::Template t = MakePickupEffect(
        "GemTakenFx", Burst(18, 3.5f, 0.45f, 0.12f, {0.4f, 1, 1, 1}, {0.2f, 0.4f, 1, 0}), "gem",
        palette::kGemPickup, 0.45f);
    return t;
}
// Made for 0.2 s only (the ship's rule), so its glow swells fast.
const engine::Template& PowerTakenFx() {
    // The sparks' lifetime and the glow's time are both 0.2 to fit that delay; change them
    // together with it.
    static const engine::Template t = MakePickupEffect(
        "PowerTakenFx", Burst(24, 5, 0.2f, 0.14f, {1, 1, 1, 1}, {0.6f, 0.3f, 1, 0}), "powerup",
        {0.45f, 0.6f, 1, 1}, 0.2f);
    return t;
}
const engine::Template& ShipHitSparksFx() {
    static const engine::Template t = MakeEffect(
        "ShipHitSparksFx", Burst(22, 5.5f, 0.35f, 0.1f, {1, 1, 0.85f, 1}, {1, 0.3f, 0.1f, 0}));
    return t;
}
const engine::Template& ShipExplosionFx() {
    // The sparks last 1.4 s, so a maker that removes the object sooner cuts the burst short.
    static const engine::Template t = MakeEffect(
        "ShipExplosionFx", Burst(90, 7, 1.4f, 0.3f, {1, 0.9f, 0.5f, 1}, {1, 0.2f, 0.05f, 0}));
    return t;
}
const engine::Template& BulletHitFx() {
    static const engine::Template t =
        MakeEffect("BulletHitFx", Burst(6, 2.5f, 0.2f, 0.08f, {1, 1, 0.8f, 1}, {1, 0.5f, 0.1f, 0}));
    return t;
}
const engine::Template& BossBlastFx() {
    static const engine::Template t =
        MakeEffect("BossBlastFx", Burst(160, 9, 2.2f, 0.4f, {1, 1, 0.7f, 1}, {1, 0.25f, 0.05f, 0}));
    return t;
}
const engine::Template& MiniBossBlastFx() {
    static const engine::Template t = MakeEffect(
        "MiniBossBlastFx", Burst(100, 7, 0.9f, 0.3f, {1, 0.95f, 0.6f, 1}, {1, 0.3f, 0.05f, 0}));
    return t;
}

}  // namespace arena
