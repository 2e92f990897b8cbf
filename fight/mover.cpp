/*
 * Computes an object's position from an anchor point, elapsed time and sine waves. Start takes the
 * spawn position as the anchor, works out the slant of a fall and lowers the holding line if the
 * display band needs it. Update then moves the anchor down, for good in a fall or as far as the
 * holding line, where the other patterns begin.
 */
#include "fight/mover.h"

#include <algorithm>
#include <cmath>

#include "arena/play_area.h"
#include "fight/fight_rules.h"
#include "platform/engine/game_object.h"
#include "platform/engine/portable_math.h"
#include "platform/engine/time.h"
#include "platform/render/camera.h"
#include "run/game_manager.h"

REGISTER_COMPONENT(Mover);

namespace {
constexpr float kTwoPi = 6.2831853f;
}

void Mover::Reflect(reflect::Builder<Mover>& b) {
    b.field("pattern", &Mover::pattern)
        .field("speed", &Mover::speed)
        .field("holdY", &Mover::holdY)
        .field("amplitude", &Mover::amplitude)
        .field("frequency", &Mover::frequency)
        .field("phase", &Mover::phase)
        .field("hudBand", &Mover::hudBand)
        .field("reach", &Mover::reach)
        .field("towardShip", &Mover::towardShip);
}

void Mover::Start() {
    anchor_ = gameObject().position().xy();
    // The slant is sideways distance over height: from (0, 6) to a ship at (2, -4) it is 2 / 10 =
    // 0.2 per unit of descent. A ship level with the object or above it is ignored, which also
    // rules out dividing by zero.
    if (pattern == MovePattern::Fall && towardShip && !GameManager::gameover)
        if (engine::ObjectRef ship = fight::FindShip(); ship && ship->position().y < anchor_.y)
            drift_ = (ship->position().x - anchor_.x) / (anchor_.y - ship->position().y);
    if (pattern == MovePattern::Fall || hudBand <= 0) return;
    render::Camera* camera = render::Camera::main();
    if (!camera) return;
    // How far the figure rises above the holding line (all of them start on it).
    float rise = amplitude.y;  // strafing bobs by its amplitude
    // The figure starts at sin(phase) and peaks at 1, so phase 0 rises by the full amplitude and
    // phase pi/2 by nothing.
    if (pattern == MovePattern::Hover) rise = amplitude.y * (1 - engine::Sin(phase));
    if (pattern == MovePattern::Orbit) rise = amplitude.y * (1 - engine::Cos(phase));
    // The minimum can lower the line but never raise it: top 4, reach 0.5 and rise 1 turn a holdY
    // of 3 into 2.5.
    holdY = std::min(holdY, PlayAreaTop(*camera, hudBand) - reach - rise);
}

void Mover::Update() {
    if (GameManager::gameover) return;
    const float dt = engine::Time::deltaTime;
    engine::GameObject& o = gameObject();
    engine::Vec3 p = o.position();

    if (pattern == MovePattern::Fall) {
        time_ += dt;
        anchor_.y -= speed * dt;
        anchor_.x += drift_ * speed * dt;
        float sway = amplitude.x * engine::Sin(kTwoPi * frequency.x * time_ + phase);
        // Sway goes into the position and not into the anchor, so it does not build up from frame
        // to frame.
        o.SetPosition({anchor_.x + sway, anchor_.y, p.z});
        return;
    }
    if (!entered_) {  // glide in from the spawn point to the holding line
        // The clamp makes the last step land exactly on the line, so the test below succeeds on
        // that step.
        anchor_.y = std::max(holdY, anchor_.y - speed * dt);
        o.SetPosition({anchor_.x, anchor_.y, p.z});
        entered_ = anchor_.y <= holdY;
        return;
    }
    // Not reached during the entry, so the figure's clock starts from 0 at the holding line.
    time_ += dt;
    float wx = kTwoPi * frequency.x * time_ + phase;
    float wy = kTwoPi * frequency.y * time_ + phase;
    switch (pattern) {
        // Both figures start from the holding point, so the entry has no jump.
        case MovePattern::Hover:
            o.SetPosition({anchor_.x + amplitude.x * (engine::Sin(wx) - engine::Sin(phase)),
                           anchor_.y + amplitude.y * (engine::Sin(wy) - engine::Sin(phase)), p.z});
            break;
        case MovePattern::Orbit:
            o.SetPosition({anchor_.x + amplitude.x * (engine::Sin(wx) - engine::Sin(phase)),
                           anchor_.y + amplitude.y * (engine::Cos(wx) - engine::Cos(phase)), p.z});
            break;
        case MovePattern::Strafe: {
            // Slides on from the current x; without a ship it stays there while the bobbing goes
            // on.
            float x = p.x;
            if (engine::ObjectRef ship = fight::FindShip()) {
                float goal = engine::Clamp(ship->position().x, anchor_.x - amplitude.x,
                                           anchor_.x + amplitude.x);
                x = engine::MoveTowards({x, 0}, {goal, 0}, speed * dt).x;
            }
            o.SetPosition({x, anchor_.y + amplitude.y * engine::Sin(wy), p.z});
            break;
        }
        case MovePattern::Fall:
            break;
    }
}
