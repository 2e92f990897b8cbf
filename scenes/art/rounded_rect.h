// The outline of a rounded rectangle in the unit square, for a picture stretched to `aspect`
// (width over height): `radius` and `inset` are fractions of the height, so corners come out
// circular on screen. Each corner is `steps` segments. With `fit`, a radius too large for the
// rectangle is cut to fit it (a pill rather than overlapping corners).
#pragma once

#include <vector>

#include "platform/engine/math.h"

namespace art {

std::vector<engine::Vec2> RoundedRect(float aspect, float radius, float inset = 0, int steps = 7,
                                      bool fit = false);

}  // namespace art
