#include "platform/engine/portable_math.h"

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <limits>

namespace engine {

namespace {

constexpr double kPi = 3.141592653589793238;
constexpr double kHalfPi = 1.570796326794896619;
constexpr double kQuarterPi = 0.785398163397448310;
constexpr double kTwoOverPi = 0.636619772367581343;
// pi/2 in three parts: k * part is exact for the k a float argument below 2^20 needs.
constexpr double kHalfPi1 = 1.57079632673412561417e+00;
constexpr double kHalfPi2 = 6.07710050630396597660e-11;
constexpr double kHalfPi3 = 2.02226624879595063154e-21;
constexpr double kLn2Hi = 6.93147180369123816490e-01;  // low bits zero: k * hi is exact
constexpr double kLn2Lo = 1.90821492927058770002e-10;
constexpr double kInvLn2 = 1.442695040888963407;

// Series coefficients, made by the compiler in double (exact integers, one correctly rounded
// division each): the same bits on every build.
template <int N>
constexpr std::array<double, N> InverseFactorials() {
    std::array<double, N> c{};
    double f = 1;
    for (int n = 0; n < N; ++n) {
        if (n > 0) f *= n;
        c[static_cast<std::size_t>(n)] = 1.0 / f;
    }
    return c;
}
template <int N>
constexpr std::array<double, N> InverseOdds() {  // 1/(2n+1)
    std::array<double, N> c{};
    for (int n = 0; n < N; ++n) c[static_cast<std::size_t>(n)] = 1.0 / (2 * n + 1);
    return c;
}
constexpr auto kInvFactorial = InverseFactorials<15>();
constexpr auto kInvOdd = InverseOdds<23>();

bool IsNan(double v) {
    return v != v;
}
bool IsInf(double v) {
    return v == std::numeric_limits<double>::infinity() ||
           v == -std::numeric_limits<double>::infinity();
}
bool SignBit(double v) {
    return (std::bit_cast<uint64_t>(v) >> 63) != 0;
}
double Abs(double v) {
    return v < 0 ? -v : v;
}
// Nearest whole number, halves away from zero; |v| is far below 2^52 wherever it is used.
double Nearest(double v) {
    return static_cast<double>(static_cast<int64_t>(v < 0 ? v - 0.5 : v + 0.5));
}
double Exp2Int(int k) {  // 2^k for k in the normal range of double
    return std::bit_cast<double>(static_cast<uint64_t>(k + 1023) << 52);
}

// Taylor series on |r| <= pi/4: the first left-out term is below 5e-17.
double SinSeries(double r) {
    double z = r * r;
    double p = -1.0 / 1307674368000.0;  // -1/15!
    p = p * z + 1.0 / 6227020800.0;     // 1/13!
    p = p * z - 1.0 / 39916800.0;       // -1/11!
    p = p * z + 1.0 / 362880.0;         // 1/9!
    p = p * z - 1.0 / 5040.0;           // -1/7!
    p = p * z + 1.0 / 120.0;            // 1/5!
    p = p * z - 1.0 / 6.0;              // -1/3!
    return r + r * z * p;
}
double CosSeries(double r) {
    double z = r * r;
    double p = 1.0 / 20922789888000.0;  // 1/16!
    p = p * z - 1.0 / 87178291200.0;    // -1/14!
    p = p * z + 1.0 / 479001600.0;      // 1/12!
    p = p * z - 1.0 / 3628800.0;        // -1/10!
    p = p * z + 1.0 / 40320.0;          // 1/8!
    p = p * z - 1.0 / 720.0;            // -1/6!
    p = p * z + 1.0 / 24.0;             // 1/4!
    p = p * z - 0.5;                    // -1/2!
    return 1.0 + z * p;
}

// sin (cosine = false) or cos of x, through x = k pi/2 + r with |r| <= pi/4.
float SinCos(float xf, bool cosine) {
    double x = xf;
    if (IsNan(x) || IsInf(x)) return std::numeric_limits<float>::quiet_NaN();
    double k = Nearest(x * kTwoOverPi);
    double r = ((x - k * kHalfPi1) - k * kHalfPi2) - k * kHalfPi3;
    auto quadrant = static_cast<int>(static_cast<int64_t>(k) & 3);
    if (cosine) quadrant = (quadrant + 1) & 3;
    double v = (quadrant & 1) ? CosSeries(r) : SinSeries(r);
    if (quadrant & 2) v = -v;
    if (!cosine && x == 0) return xf;  // keeps the sign of zero
    return static_cast<float>(v);
}

// atan on [0, 1]: above tan(pi/8) through atan(t) = pi/4 + atan((t-1)/(t+1)), then the series
// on |u| <= 0.4143 (first left-out term below 1e-17).
double AtanUnit(double t) {
    double offset = 0;
    if (t > 0.41421356237309503) {
        offset = kQuarterPi;
        t = (t - 1) / (t + 1);
    }
    double z = t * t;
    double p = 0;
    for (int n = 22; n >= 0; --n) {
        double c = kInvOdd[static_cast<std::size_t>(n)];
        p = p * z + ((n & 1) ? -c : c);
    }
    return offset + t * p;
}
double Atan(double t) {  // t >= 0, possibly infinite
    if (t > 1) return kHalfPi - AtanUnit(1 / t);
    return AtanUnit(t);
}

// e^x for |x| up to about 709: x = k ln2 + r with |r| <= ln2/2, then the series to r^14
// (the first left-out term is below 1e-18).
double ExpDouble(double x) {
    if (x > 709.78) return std::numeric_limits<double>::infinity();
    if (x < -745.2) return 0;
    double k = Nearest(x * kInvLn2);
    double r = (x - k * kLn2Hi) - k * kLn2Lo;
    double p = 0;
    for (int n = 14; n >= 0; --n) p = p * r + kInvFactorial[static_cast<std::size_t>(n)];
    auto ki = static_cast<int>(k);
    // Split the power of two so neither factor leaves double's normal range.
    if (ki > 1000) return p * Exp2Int(1000) * Exp2Int(ki - 1000);
    if (ki < -1000) return p * Exp2Int(-1000) * Exp2Int(ki + 1000);
    return p * Exp2Int(ki);
}

// Natural log of a positive finite double: x = m 2^e with m in [sqrt(1/2), sqrt(2)), then
// log m = 2 atanh(s) with s = (m-1)/(m+1), |s| <= 0.1716.
double LogDouble(double x) {
    int extra = 0;
    if (x < 2.2250738585072014e-308) {  // subnormal: scale into the normal range first
        x *= 18014398509481984.0;       // 2^54
        extra = -54;
    }
    auto bits = std::bit_cast<uint64_t>(x);
    int e = static_cast<int>((bits >> 52) & 0x7ff) - 1023 + extra;
    double m = std::bit_cast<double>((bits & 0x000fffffffffffffULL) | 0x3ff0000000000000ULL);
    if (m > 1.4142135623730951) {
        m *= 0.5;
        ++e;
    }
    double s = (m - 1) / (m + 1);
    double z = s * s;
    double p = 0;
    for (int n = 12; n >= 0; --n) p = p * z + kInvOdd[static_cast<std::size_t>(n)];
    return e * kLn2Hi + (e * kLn2Lo + 2 * s * p);
}

bool IsWhole(double v) {
    if (Abs(v) >= 4503599627370496.0) return true;  // 2^52: every such double is whole
    return static_cast<double>(static_cast<int64_t>(v)) == v;
}
bool IsOdd(double v) {                               // v whole
    if (Abs(v) >= 9007199254740992.0) return false;  // 2^53 and up: all even
    return (static_cast<int64_t>(v) & 1) != 0;
}

}  // namespace

float Sin(float x) {
    return SinCos(x, false);
}

float Cos(float x) {
    return SinCos(x, true);
}

float Atan2(float yf, float xf) {
    double y = yf, x = xf;
    if (IsNan(x) || IsNan(y)) return std::numeric_limits<float>::quiet_NaN();
    double sign = SignBit(y) ? -1 : 1;
    double a;
    if (y == 0) {
        a = SignBit(x) ? kPi : 0;
        return static_cast<float>(a == 0 ? yf : sign * a);  // atan2(+-0, +0) keeps y's zero
    }
    if (IsInf(x) && IsInf(y)) {
        a = SignBit(x) ? 3 * kQuarterPi : kQuarterPi;
    } else if (IsInf(x)) {
        a = SignBit(x) ? kPi : 0;
    } else if (IsInf(y) || x == 0) {
        a = kHalfPi;
    } else {
        a = Atan(Abs(y) / Abs(x));
        if (x < 0) a = kPi - a;
    }
    return static_cast<float>(sign * a);
}

float Exp(float x) {
    if (IsNan(x)) return x;
    if (x > 88.8f) return std::numeric_limits<float>::infinity();
    if (x < -104.f) return 0;
    return static_cast<float>(ExpDouble(x));
}

float Pow(float xf, float yf) {
    double x = xf, y = yf;
    if (y == 0) return 1;
    if (x == 1) return 1;
    if (IsNan(x) || IsNan(y)) return std::numeric_limits<float>::quiet_NaN();
    constexpr double kInf = std::numeric_limits<double>::infinity();
    bool yWhole = IsWhole(y), yOdd = yWhole && IsOdd(y);
    if (IsInf(y)) {
        double ax = Abs(x);
        if (ax == 1) return 1;
        return static_cast<float>((ax > 1) == (y > 0) ? kInf : 0);
    }
    bool negative = false;
    if (x < 0 || (x == 0 && SignBit(x))) {
        if (x != 0 && !IsInf(x) && !yWhole) return std::numeric_limits<float>::quiet_NaN();
        negative = yOdd;
        x = -x;
    }
    double v;
    if (x == 0) {
        v = y > 0 ? 0 : kInf;
    } else if (IsInf(x)) {
        v = y > 0 ? kInf : 0;
    } else {
        v = ExpDouble(y * LogDouble(x));
    }
    return static_cast<float>(negative ? -v : v);
}

}  // namespace engine
