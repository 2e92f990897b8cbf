// The starfield every scene scrolls behind itself: the far, mid and near pictures of the run's
// starfield, each looping downward at its own speed (parallax). Each scene gives its own
// speeds; what it puts around them (nebula, planet) stays its own.
#pragma once

#include "platform/engine/game_object.h"
#include "platform/engine/world.h"

namespace backdrop {

struct StarSpeeds {
    float farStars;  // world units per second; negative runs the loop downward
    float midStars;
    float nearStars;
};

// Makes "FarStars", "MidStars" and "NearStars" under `parent`, in that order, at sorting orders
// -100 to -98: a nebula behind them goes at -101, a planet in front at -97.
void AddStarLayers(engine::World& w, engine::GameObject& parent, StarSpeeds speeds);

}  // namespace backdrop
