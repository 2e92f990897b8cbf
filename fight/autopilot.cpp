/*
 * Steers the ship by choosing a nearby point and moving a simulated touch toward it. FixedUpdate
 * drives it all: Look gathers the sightings and the aim column, then Score rates candidate points
 * from them, so Look has to run before Score in each move. The first pass after a release only
 * puts the finger down on the ship; dragging starts in a later frame. Whenever the autopilot is
 * off, or there is no ship, no camera or the game is over, Release lifts the finger.
 */
#include "fight/autopilot.h"

#include <cmath>
#include <cstdlib>
#include <string_view>

#include "fight/fight_rules.h"
#include "platform/engine/game_object.h"
#include "platform/engine/portable_math.h"
#include "platform/engine/time.h"
#include "platform/engine/world.h"
#include "platform/input/input.h"
#include "platform/physics/box_collider2d.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/render/camera.h"
#include "run/game_manager.h"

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

// Half the longer side of the collider in world units. The absolute values keep the size positive
// for an object mirrored by a negative scale.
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
    b.shared("enabled", &Autopilot::engaged)
        .field("fingerSpeed", &Autopilot::fingerSpeed)
        .field("planAhead", &Autopilot::planAhead)
        .field("threatHorizon", &Autopilot::threatHorizon)
        .field("homeY", &Autopilot::homeY)
        .field("holding", &Autopilot::holding)
        .method("SwitchOn", &Autopilot::SwitchOn)
        .method("SwitchOff", &Autopilot::SwitchOff);
}

void Autopilot::Awake() {
    // The game switches it on for a demo or a soak run from the environment.
    if (const char* v = std::getenv("SPACESHOOTER_AUTOPILOT"); v && std::string_view(v) == "1")
        engaged = true;
}

void Autopilot::SwitchOn() {
    engaged = true;
}

// Only the flag changes here; a finger still down is lifted by the next FixedUpdate.
void Autopilot::SwitchOff() {
    engaged = false;
}

// Clears the touch only if the autopilot put it there. FixedUpdate calls this on every step while
// switched off, and without the check it would keep wiping a real player's touch.
void Autopilot::Release() {
    if (!holding) return;
    holding = false;
    input::Input::ClearTouch();
}

// Rebuilds seen_ and the aim from the objects now in play. Objects with no known tag or no box
// collider are passed over.
void Autopilot::Look(engine::Vec2 ship) {
    seen_.clear();
    aiming_ = false;
    // With a maximum of 100, health pickups start to count below 86.
    const bool hurt =
        GameManager::maxHealth > 0 && GameManager::PlayerHealth < GameManager::maxHealth - 14;
    float nearestAbove = 1e9f;
    for (const engine::GameObject* o : engine::World::current->objects()) {
        if (!o || !o->activeInHierarchy()) continue;
        Kind kind = KindOf(o->tag);
        if (kind == Kind::Other || !o->GetComponent<physics::BoxCollider2D>()) continue;
        Sighting s;
        s.at = o->position().xy();
        if (kind == Kind::Threat || kind == Kind::Shootable) {
            if (auto* rb = o->GetComponent<physics::Rigidbody2D>()) s.velocity = rb->velocity();
            // Both half sizes plus a margin of 0.25, so a near miss already costs score.
            s.reach = HalfSize(*o) + kShipHalf + 0.25f;
            s.weight = 10;
            s.threat = true;
            seen_.push_back(s);
            // Of the shootable objects more than half a unit above the ship, the one with the
            // smallest height difference sets the column to line up with.
            if (kind == Kind::Shootable && s.at.y > ship.y + 0.5f &&
                s.at.y - ship.y < nearestAbove) {
                nearestAbove = s.at.y - ship.y;
                aimX_ = s.at.x;
                aiming_ = true;
            }
            continue;
        }
        s.weight = kind == Kind::Star     ? 2.f
                   : kind == Kind::Gem    ? 4.f
                   : kind == Kind::Power  ? 2.5f
                   : kind == Kind::Health ? (hurt ? 3.f : 0.f)
                                          : 0.f;
        // Drops health pickups while the ship is not hurt, as their weight is then 0.
        if (s.weight > 0) seen_.push_back(s);
    }
    // A mini-boss or boss is worth lining up for longer than a passing enemy.
    aimWeight_ = fight::BetweenFights() ? 0.8f : 1.6f;
}

// Adds up threats, pickups, lining up and position. It changes nothing, so the candidates of one
// move can be compared in any order.
float Autopilot::Score(engine::Vec2 point) const {
    float score = 0;
    for (const Sighting& s : seen_) {
        if (s.threat) {
            // Where the threat will be over the next moments; nearer moments count more.
            for (int k = 0; k <= 4; ++k) {
                // With the default horizon of 0.8 the samples lie at 0, 0.2, 0.4, 0.6 and 0.8
                // seconds.
                float t = threatHorizon * static_cast<float>(k) / 4;
                engine::Vec2 d = point - (s.at + s.velocity * t);
                // Squared distance measured in reaches: 1 at the edge of the reach, 9 at three
                // times that.
                float q = (d.x * d.x + d.y * d.y) / (s.reach * s.reach);
                // Sitting right on a threat costs 10 now, but about 5.6 if it only gets there in
                // 0.8 seconds. Beyond three reaches the term is too small to matter and is
                // skipped.
                if (q < 9) score -= s.weight * engine::Exp(-q) / (1 + t);
            }
            continue;
        }
        engine::Vec2 d = point - s.at;
        // A star adds 2 at its own position and 1 from one unit away, so the pull fades but never
        // quite ends.
        score += s.weight / (1 + d.x * d.x + d.y * d.y);
    }
    // Only the sideways offset counts: the full weight right under the target, about 8 percent of
    // it one unit to the side.
    if (aiming_) score += aimWeight_ * engine::Exp(-(point.x - aimX_) * (point.x - aimX_) / 0.4f);
    score -= 0.08f * (point.y - homeY) * (point.y - homeY);
    float side = std::fabs(point.x) - kViewHalfWidth;
    // Grows with the square past the limit: at x = 3 the excess is 0.5 and the cost 1.
    if (side > 0) score -= 4 * side * side;
    if (point.y > 0.5f) score -= 2 * (point.y - 0.5f);  // not into the guns of a boss
    return score;
}

void Autopilot::FixedUpdate() {
    if (!engaged) {
        Release();
        return;
    }
    // Several physics steps can fall into one frame; the later ones leave the touch as it is.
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
        // Starts the clock for the first drag, so the time spent without a finger does not count
        // toward its length.
        lastMoveTime_ = engine::Time::time;
        input::Input::SetTouch(cam->WorldToScreenPoint({here, 0}).xy(), input::TouchPhase::Began);
        return;
    }
    // Candidates: staying, and points on two rings around the ship.
    Look(here);
    engine::Vec2 best = here;
    float bestScore = Score(here);
    // By default 7.5 * 0.3 = 2.25 units, which puts the rings at about 0.74, 1.51 and 2.25.
    const float reach = fingerSpeed * planAhead;
    for (float ring : {0.33f * reach, 0.67f * reach, reach}) {
        for (int i = 0; i < 16; ++i) {
            // Sixteen steps of 22.5 degrees make a full circle.
            engine::Vec2 p = here + engine::UpFromRotation(22.5f * static_cast<float>(i)) * ring;
            float s = Score(p);
            // A tie keeps the earlier choice, so the ship stays put unless a point is really
            // better.
            if (s > bestScore) {
                bestScore = s;
                best = p;
            }
        }
    }
    // The finger moves no faster than fingerSpeed over the game time since its last move.
    float elapsed = std::min(0.05f, static_cast<float>(engine::Time::time - lastMoveTime_));
    lastMoveTime_ = engine::Time::time;
    // The step starts from the ship's own position. Elapsed time is capped at 0.05 seconds, so
    // after a long frame the finger moves at most 0.375 units at the default speed.
    engine::Vec2 step = engine::MoveTowards(here, best, fingerSpeed * elapsed);
    input::Input::SetTouch(cam->WorldToScreenPoint({step, 0}).xy(), input::TouchPhase::Moved);
}
