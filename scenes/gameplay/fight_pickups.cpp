// Pickups: health and power shot from the spawner and the boss's gem.
#include "fight/fight_effects.h"
#include "fight/health_powerup.h"
#include "fight/icon_rotation.h"
#include "fight/mover.h"
#include "fight/rotate.h"
#include "scenes/gameplay/fight_content.h"
#include "scenes/tuning/fight_tuning.h"

namespace fight_content {

namespace T = fight_tuning;

namespace {
// Gives a pickup its fall. The speed goes into the Mover as given, without the Faster() scaling
// that the enemies' Fall applies, and sway becomes the sideways amplitude.
void Drift(engine::GameObject& o, float speed, float sway) {
    auto& m = o.AddComponent<Mover>();
    m.pattern = MovePattern::Fall;
    m.speed = speed;
    m.amplitude = {sway, 0};
    m.frequency = {0.3f, 0};
}
}  // namespace

// The template is built on the first call and the same object is returned from then on, so callers
// may keep its address. The lambda runs for each copy made from it.
const engine::Template& HealthPickup() {
    static const engine::Template t{"HealthPickup", "Health", [](engine::GameObject& o) {
                                        Body(o, {0.6f, 0.6f}, layer::kPickup);
                                        Sprite(o, "fight.health", {0.7f, 0.7f}, 5);
                                        Drift(o, T::kPickupFallSpeed, 0.3f);
                                        // Stores an address, not a copy, so the effect template
                                        // must outlive each pickup that points at it.
                                        o.AddComponent<HealthPowerup>().healthfx = &HealthBurst();
                                        RemoveWhenOffscreen(o);
                                    }};
    return t;
}

const engine::Template& PowerPickup() {
    static const engine::Template t{"PowerPickup", "Powerup", [](engine::GameObject& o) {
                                        Body(o, {0.6f, 0.6f}, layer::kPickup);
                                        Sprite(o, "fight.powerup", {0.7f, 0.7f}, 5);
                                        Drift(o, T::kPickupFallSpeed, 0.3f);
                                        o.AddComponent<Rotate>().rotation = 60;
                                        // Called from the builder, so the sound goes with making
                                        // the copy, not with the ship taking it.
                                        fight::PlaySound("powerup", 0.5f);  // it has arrived
                                        RemoveWhenOffscreen(o);
                                    }};
    return t;
}

// The boss's reward: drifts down slowly from the top centre, twinkling.
const engine::Template& Gem() {
    static const engine::Template t{"Gem", "Gem", [](engine::GameObject& o) {
                                        Body(o, {0.6f, 0.6f}, layer::kPickup);
                                        Sprite(o, "fight.gem", {0.75f, 0.75f}, 6);
                                        // Zero sway gives the gem no sideways amplitude, unlike
                                        // the 0.3 of the other two pickups.
                                        Drift(o, T::kGemFallSpeed, 0);
                                        auto& twinkle = Child(o, "Twinkle", {0.18f, 0.2f});
                                        Sprite(twinkle, "fight.sparkle", {0.4f, 0.4f}, 7);
                                        // Put on the child so that it acts on the sparkle and not
                                        // on the gem's own object, which carries the body.
                                        twinkle.AddComponent<IconRotation>();
                                        RemoveWhenOffscreen(o);
                                    }};
    return t;
}

}  // namespace fight_content
