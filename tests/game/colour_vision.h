// Colour science for the palette check: sRGB to CIELAB (D65), the CIEDE2000 colour difference,
// and colour-vision deficiency simulated with the matrices of Machado, Oliveira and Fernandes
// (2009) at severity 1 (dichromacy), applied in linear RGB.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>

namespace colour_vision {

struct Rgb {
    double r, g, b;  // sRGB, 0 to 1
};
struct Lab {
    double L, a, b;
};
using Matrix = std::array<std::array<double, 3>, 3>;

// Rows give the new red, green and blue, columns weigh the old ones. Each row of the three
// matrices sums to 1 within rounding, so a grey keeps its value.
inline constexpr Matrix kProtanopia{{{0.152286, 1.052583, -0.204868},
                                     {0.114503, 0.786281, 0.099216},
                                     {-0.003882, -0.048116, 1.051998}}};
inline constexpr Matrix kDeuteranopia{{{0.367322, 0.860646, -0.227968},
                                       {0.280085, 0.672501, 0.047413},
                                       {-0.011820, 0.042940, 0.968881}}};
inline constexpr Matrix kTritanopia{{{1.255528, -0.076749, -0.178779},
                                     {-0.078411, 0.930809, 0.147602},
                                     {0.004733, 0.691367, 0.303900}}};

inline double ToLinear(double c) {
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}
inline double ToSrgb(double c) {
    // The matrices can leave the range: pure green through kProtanopia gives red 1.052583 and blue
    // -0.048116, which become 1 and 0 here.
    c = std::clamp(c, 0.0, 1.0);
    return c <= 0.0031308 ? 12.92 * c : 1.055 * std::pow(c, 1 / 2.4) - 0.055;
}

// Works on linear light, between the two transfer curves, because the matrices are meant for
// linear values.
inline Rgb Simulate(Rgb c, const Matrix& m) {
    const double l[3] = {ToLinear(c.r), ToLinear(c.g), ToLinear(c.b)};
    double o[3];
    for (int i = 0; i < 3; ++i) o[i] = m[i][0] * l[0] + m[i][1] * l[1] + m[i][2] * l[2];
    return {ToSrgb(o[0]), ToSrgb(o[1]), ToSrgb(o[2])};
}

// Each row of weights sums to the white it is divided by (0.95047, 1 and 1.08883), so white comes
// out as L 100 with a and b at 0.
inline Lab ToLab(Rgb c) {
    const double r = ToLinear(c.r), g = ToLinear(c.g), b = ToLinear(c.b);
    const double x = 0.4124564 * r + 0.3575761 * g + 0.1804375 * b;
    const double y = 0.2126729 * r + 0.7151522 * g + 0.0721750 * b;
    const double z = 0.0193339 * r + 0.1191920 * g + 0.9503041 * b;
    auto f = [](double t) {
        // The two branches meet at 6/29, the cube root of 216/24389. Black takes the straight one:
        // 16/116, hence L 0.
        return t > 216.0 / 24389 ? std::cbrt(t) : (24389.0 / 27 * t + 16) / 116;
    };
    const double fx = f(x / 0.95047), fy = f(y), fz = f(z / 1.08883);
    return {116 * fy - 16, 500 * (fx - fy), 200 * (fy - fz)};
}

// Sharma, Wu and Dalal's formulation of CIEDE2000 (kL = kC = kH = 1).
inline double Ciede2000(Lab p, Lab q) {
    constexpr double kPi = 3.14159265358979323846;
    auto deg = [](double r) { return r * 180 / kPi; };
    auto rad = [](double d) { return d * kPi / 180; };
    auto pow7 = [](double v) { return std::pow(v, 7); };
    const double cBar = (std::hypot(p.a, p.b) + std::hypot(q.a, q.b)) / 2;
    // Stretches a for dull colours: g nears 0.5 at no chroma, is about 0.15 at a mean chroma of 25
    // and fades to 0 for vivid ones.
    const double g = 0.5 * (1 - std::sqrt(pow7(cBar) / (pow7(cBar) + pow7(25))));
    const double a1 = (1 + g) * p.a, a2 = (1 + g) * q.a;
    const double c1 = std::hypot(a1, p.b), c2 = std::hypot(a2, q.b);
    auto hue = [&](double b, double a) {
        if (a == 0 && b == 0) return 0.0;
        const double h = deg(std::atan2(b, a));
        return h < 0 ? h + 360 : h;
    };
    const double h1 = hue(p.b, a1), h2 = hue(q.b, a2);
    // A colour without chroma has no hue, so it adds no hue difference. Its hue counts as 0, which
    // leaves the sum in hBar as the other colour's hue.
    const bool grey = c1 * c2 == 0;
    double dh = grey ? 0 : h2 - h1;
    // Takes the short way round the circle: from 350 to 10 is -340, which becomes 20.
    if (dh > 180) dh -= 360;
    if (dh < -180) dh += 360;
    const double dL = q.L - p.L, dC = c2 - c1;
    const double dH = 2 * std::sqrt(c1 * c2) * std::sin(rad(dh / 2));
    const double lBar = (p.L + q.L) / 2, cBarP = (c1 + c2) / 2;
    double hBar = h1 + h2;
    if (!grey) {
        // The mean must lie on that short arc too: 350 and 10 give 0, where a plain average would
        // give 180, the opposite hue.
        if (std::fabs(h1 - h2) > 180)
            hBar = (h1 + h2 < 360) ? (h1 + h2 + 360) / 2 : (h1 + h2 - 360) / 2;
        else
            hBar = (h1 + h2) / 2;
    }
    const double t = 1 - 0.17 * std::cos(rad(hBar - 30)) + 0.24 * std::cos(rad(2 * hBar)) +
                     0.32 * std::cos(rad(3 * hBar + 6)) - 0.20 * std::cos(rad(4 * hBar - 63));
    const double dTheta = 30 * std::exp(-std::pow((hBar - 275) / 25, 2));
    const double rc = 2 * std::sqrt(pow7(cBarP) / (pow7(cBarP) + pow7(25)));
    const double sl = 1 + 0.015 * std::pow(lBar - 50, 2) / std::sqrt(20 + std::pow(lBar - 50, 2));
    const double sc = 1 + 0.045 * cBarP, sh = 1 + 0.015 * cBarP * t;
    // Couples chroma and hue differences around blue: dTheta peaks at 30 for a mean hue of 275 and
    // dies away on both sides.
    const double rt = -std::sin(rad(2 * dTheta)) * rc;
    return std::sqrt(std::pow(dL / sl, 2) + std::pow(dC / sc, 2) + std::pow(dH / sh, 2) +
                     rt * (dC / sc) * (dH / sh));
}

}  // namespace colour_vision
