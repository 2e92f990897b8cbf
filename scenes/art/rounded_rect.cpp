/*
 * Traces the outline as four quarter ellipses whose horizontal radius is divided by the aspect,
 * which the later stretch turns back into circles.
 */
#include "scenes/art/rounded_rect.h"

#include <algorithm>
#include <cmath>

namespace art {

std::vector<engine::Vec2> RoundedRect(float aspect, float radius, float inset, int steps,
                                      bool fit) {
    constexpr float kPi = 3.14159265358979f;
    // A radius of 0.5 with an inset of 0.1 becomes 0.4.
    if (fit) radius = std::min(radius, 0.5f - inset);
    float rx = radius / aspect, ry = radius;
    float x0 = -0.5f + inset / aspect, x1 = 0.5f - inset / aspect;
    float y0 = -0.5f + inset, y1 = 0.5f - inset;
    if (fit) rx = std::min(rx, (x1 - x0) * 0.5f);
    const engine::Vec2 centres[] = {
        {x1 - rx, y1 - ry}, {x0 + rx, y1 - ry}, {x0 + rx, y0 + ry}, {x1 - rx, y0 + ry}};
    std::vector<engine::Vec2> pts;
    // Corner order must match the centres above, a quarter turn each. Both arc ends are included,
    // giving 4 * (steps + 1) points; `steps` must be positive.
    for (int corner = 0; corner < 4; ++corner)
        for (int i = 0; i <= steps; ++i) {
            float a =
                (static_cast<float>(corner) + static_cast<float>(i) / static_cast<float>(steps)) *
                (kPi / 2);
            pts.push_back(
                {centres[corner].x + rx * std::cos(a), centres[corner].y + ry * std::sin(a)});
        }
    return pts;
}

}  // namespace art
