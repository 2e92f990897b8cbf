/*
 * Each frame sets the dots' alpha from one sine wave over unscaled time, each dot running 0.18 of
 * a period behind the one before it.
 */
#include "services/connecting_dots.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/time.h"

REGISTER_COMPONENT(ConnectingDots);

void ConnectingDots::Reflect(reflect::Builder<ConnectingDots>& b) {
    b.field("dots", &ConnectingDots::dots).field("period", &ConnectingDots::period);
}

void ConnectingDots::Update() {
    constexpr double kPi = 3.14159265358979;
    const double t = engine::Time::unscaledTime / std::max(0.1f, period);
    for (size_t i = 0; i < dots.size(); ++i) {
        ui::Image* dot = dots[i].get();
        if (!dot) continue;
        double phase = t - 0.18 * static_cast<double>(i);
        // Keeps the fraction, for negative phases too: -0.18 becomes 0.82.
        phase -= std::floor(phase);
        const double lit = std::max(0.0, std::sin(phase * 2 * kPi));
        dot->color.a = static_cast<float>(0.25 + 0.75 * lit);
    }
}
