// Where to draw an object between the last two physics steps. The physics runs in fixed steps
// (0.02 s) while frames come at the display's pace (1/60 s), so drawing the positions of the
// latest step would leave a moving body standing still in some frames; drawing it between the
// step's start and end, as far as game time has gone into the next step, moves it every frame.
// Only what is drawn moves: the objects' positions stay those of the simulation.
#pragma once

#include <cstdint>

#include "platform/engine/game_object.h"

namespace render {

// The offset to add to `o`'s position to draw it. Objects move with the nearest of themselves
// and their parents that has a physics body or a step motion of its own (set by code that moves
// an object once per step, like the camera's drift); that one is drawn between its steps when
// the latest step (`latestStep`) moved it and nothing moved it since. Anything else (no body, a
// body placed by code after the step, a body hidden during the step) is drawn where it is.
engine::Vec3 StepDrawOffset(const engine::GameObject& o, int64_t latestStep, float fraction);

}  // namespace render
