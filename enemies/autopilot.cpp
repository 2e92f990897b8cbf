/*
 * Flies the ship by faking a finger on the screen. Once per frame, FixedUpdate scores points
 * around the ship with Score, which weighs dangers, pickups, aim and position over the world's
 * objects, then sends a touch a short step towards the best one. The touch has to begin before it
 * can move, so the first frame only puts the finger down on the ship. Release lifts it when the
 * pilot is switched off, the run is over, or there is no camera or ship.
 */
#include "enemies/autopilot.h"

#include <cmath>
#include <string_view>

#include "core/game_manager.h"
#include "enemies/fight_rules.h"
#include "platform/engine/game_object.h"
#include "platform/engine/time.h"
#include "platform/engine/world.h"
#include "platform/input/input.h"
#include "platform/physics/box_collider2d.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/render/camera.h"

REGISTER_COMPONENT(Autopilot);

namespace {

enum class Kind { Other, Threat, Shootable, Star, Gem, Health, Power };

Kind KindOf(std::string_view tag) {
    if (tag == "Dodge") return Kind::Threat;
    if (tag == "Enemy" || tag == "MiniBoss" || tag == "BossEnemy") return Kind::Shootable;
    if (tag == "Star") return Kind::Star;
    if (tag == "Gem") return Kind::Gem;
    if (tag == "Health") return Kind::Health;
    if (tag == "Powerup") return Kind::Power;
    return Kind::Other;
}

// The larger half side of the box in world units; fabs keeps a mirrored, negative scale from
// shrinking it. A 1 x 0.4 box scaled by 0.5 x -2 gives 0.4.
float HalfSize(const engine::GameObject& o) {
    auto* box = o.GetComponent<physics::BoxCollider2D>();
    if (!box) return 0.3f;
    engine::Vec3 s = o.lossyScale();
    return 0.5f * std::max(std::fabs(box->size.x * s.x), std::fabs(box->size.y * s.y));
}

constexpr float kViewHalfWidth = 2.5f;  // keeps clear of the screen's side
constexpr float kShipHalf = 0.35f;

}  // namespace

void Autopilot::Reflect(reflect::Builder<Autopilot>& b) {
    // A scenario line such as "set Autopilot.enabled true" goes by this registered name, not by
    // the member's.
    b.shared("enabled", &Autopilot::engaged)
        .field("fingerSpeed", &Autopilot::fingerSpeed)
        .field("planAhead", &Autopilot::planAhead)
        .field("threatHorizon", &Autopilot::threatHorizon)
        .field("homeY", &Autopilot::homeY)
        .field("holding", &Autopilot::holding)
        .method("SwitchOn", &Autopilot::SwitchOn)
        .method("SwitchOff", &Autopilot::SwitchOff);
}

void Autopilot::SwitchOn() {
    engaged = true;
}

void Autopilot::SwitchOff() {
    engaged = false;
}

// Clears the touch only if the autopilot put it down, so a switched-off pilot leaves the player's
// finger alone.
void Autopilot::Release() {
    if (!holding) return;
    holding = false;
    input::Input::ClearTouch();
}

// Higher is better. Each call walks the whole object list, and a frame that moves the finger makes
// 49 calls.
float Autopilot::Score(engine::Vec2 point, engine::Vec2 ship) const {
    float score = 0;
    const bool hurt =
        GameManager::maxHealth > 0 && GameManager::PlayerHealth < GameManager::maxHealth - 14;
    float nearestAbove = 1e9f, aimX = 0;
    for (const engine::GameObject* o : engine::World::current->objects()) {
        if (!o || !o->activeInHierarchy()) continue;
        Kind kind = KindOf(o->tag);
        if (kind == Kind::Other || !o->GetComponent<physics::BoxCollider2D>()) continue;
        engine::Vec2 at = o->position().xy();
        if (kind == Kind::Threat || kind == Kind::Shootable) {
            engine::Vec2 v;
            if (auto* rb = o->GetComponent<physics::Rigidbody2D>()) v = rb->velocity();
            // An object of half size 0.3 gives 0.9: at that distance the penalty now is 10/e,
            // about 3.7, and at twice it about 0.2.
            float reach = HalfSize(*o) + kShipHalf + 0.25f;
            float weight = kind == Kind::Threat ? 10.f : 10.f;
            // Five moments from now to threatHorizon, later ones counting less; the small margin
            // keeps rounding from dropping the last. threatHorizon must be above zero for t to
            // advance.
            for (float t = 0; t <= threatHorizon + 1e-4f; t += threatHorizon / 4) {
                engine::Vec2 d = point - (at + v * t);
                float q = (d.x * d.x + d.y * d.y) / (reach * reach);
                score -= weight * std::exp(-q) / (1 + t);
            }
            // Measured from the ship, not from the point, so all candidates aim at the same
            // target.
            if (kind == Kind::Shootable && at.y > ship.y + 0.5f && at.y - ship.y < nearestAbove) {
                nearestAbove = at.y - ship.y;
                aimX = at.x;
            }
            continue;
        }
        float d2 = (point - at).x * (point - at).x + (point - at).y * (point - at).y;
        // The worth at zero distance; one unit away half is left, so a gem there adds 2.
        float want = kind == Kind::Star     ? 2.f
                     : kind == Kind::Gem    ? 4.f
                     : kind == Kind::Power  ? 2.5f
                     : kind == Kind::Health ? (hurt ? 3.f : 0.f)
                                            : 0.f;
        score += want / (1 + d2);
    }
    // Aim: under the nearest target above; a mini-boss or boss is worth lining up for longer.
    const float aim = fight::BetweenFights() ? 0.8f : 1.6f;
    if (nearestAbove < 1e9f) score += aim * std::exp(-(point.x - aimX) * (point.x - aimX) / 0.4f);
    score -= 0.08f * (point.y - homeY) * (point.y - homeY);
    float side = std::fabs(point.x) - kViewHalfWidth;
    if (side > 0) score -= 4 * side * side;
    if (point.y > 1.5f) score -= 2 * (point.y - 1.5f);  // not into the boss's face
    return score;
}

void Autopilot::FixedUpdate() {
    if (!engaged) {
        Release();
        return;
    }
    if (engine::Time::frameCount == lastFrame_) return;  // one finger move per frame
    lastFrame_ = engine::Time::frameCount;
    render::Camera* cam = render::Camera::main();
    engine::ObjectRef ship = fight::FindShip();
    if (!cam || !ship || GameManager::gameover) {
        Release();  // a respawned ship gets a fresh touch
        return;
    }
    engine::Vec2 here = ship->position().xy();
    if (!holding) {
        holding = true;
        lastMoveTime_ = engine::Time::time;
        input::Input::SetTouch(cam->WorldToScreenPoint({here, 0}).xy(), input::TouchPhase::Began);
        return;
    }
    // Candidates: staying, and points on two rings around the ship.
    engine::Vec2 best = here;
    float bestScore = Score(here, here);
    const float reach = fingerSpeed * planAhead;
    // Sixteen directions 22.5 degrees apart on each ring. The strict comparison below keeps the
    // ship where it is on a tie.
    for (float ring : {0.33f * reach, 0.67f * reach, reach}) {
        for (int i = 0; i < 16; ++i) {
            engine::Vec2 p = here + engine::UpFromRotation(22.5f * static_cast<float>(i)) * ring;
            float s = Score(p, here);
            if (s > bestScore) {
                bestScore = s;
                best = p;
            }
        }
    }
    // The finger moves no faster than fingerSpeed over the game time since its last move.
    float elapsed = std::min(0.05f, static_cast<float>(engine::Time::time - lastMoveTime_));
    lastMoveTime_ = engine::Time::time;
    engine::Vec2 step = engine::MoveTowards(here, best, fingerSpeed * elapsed);
    input::Input::SetTouch(cam->WorldToScreenPoint({step, 0}).xy(), input::TouchPhase::Moved);
}
