// The simulation's own sin, cos, atan2, exp and pow: within one float ulp of the C library over
// dense sweeps of the ranges the game uses, the C library's answers at special values, and the
// very same bits on every build (the table below was made once and must never move).
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>

#include "platform/engine/portable_math.h"

namespace {

// Distance in representable floats; 0 for two NaNs.
int64_t Ulps(float a, float b) {
    // Has to come before the equality test, because a NaN is unequal even to itself. When just one
    // side is NaN, the code goes on to compare bit patterns, so a quiet NaN against infinity comes
    // out millions apart.
    if (std::isnan(a) && std::isnan(b)) return 0;
    if (a == b) return 0;
    // Turns a float's sign-and-magnitude bits into an integer that rises with the value, so
    // neighbouring floats get neighbouring keys, across zero too. The smallest negative float,
    // bits 0x80000001, gets key -1 and the smallest positive one gets 1, with both zeros at 0
    // between them.
    auto key = [](float v) {
        auto i = static_cast<int64_t>(std::bit_cast<int32_t>(v));
        return i < 0 ? std::numeric_limits<int32_t>::min() - i : i;
    };
    // Keys reach almost 2^31 either way, so the difference of two with opposite signs needs the
    // 64-bit type.
    return std::llabs(key(a) - key(b));
}

TEST(PortableMath, SinAndCosAreWithinOneUlpOfTheCLibrary) {
    int64_t worst = 0;
    for (int i = 0; i <= 2'000'000; ++i) {
        // Computed afresh from the index, so rounding doesn't pile up over the two million steps
        // from -2000 to 2000.
        float x = -2000.f + static_cast<float>(i) * 0.002f;
        worst =
            std::max({worst, Ulps(engine::Sin(x), std::sin(x)), Ulps(engine::Cos(x), std::cos(x))});
    }
    // The sweep above moves in steps of 0.002 and so passes over this range, about 1e-9 to 2e-4 on
    // both sides of zero.
    for (int i = 1; i < 200'000; ++i) {  // tiny arguments, where sin x is x
        float x = static_cast<float>(i) * 1e-9f;
        worst = std::max(
            {worst, Ulps(engine::Sin(x), std::sin(x)), Ulps(engine::Sin(-x), std::sin(-x))});
    }
    EXPECT_LE(worst, 1);
}

TEST(PortableMath, Atan2IsWithinOneUlpOfTheCLibraryInEveryQuadrant) {
    int64_t worst = 0;
    // Both indexes pass through 0, so the axes and the origin are covered, but only with +0;
    // negative zeros are left to the special values.
    for (int i = -700; i <= 700; ++i)
        for (int j = -700; j <= 700; ++j) {
            float y = static_cast<float>(i) * 0.0131f, x = static_cast<float>(j) * 0.0173f;
            worst = std::max(worst, Ulps(engine::Atan2(y, x), std::atan2(y, x)));
        }
    EXPECT_LE(worst, 1);
}

TEST(PortableMath, ExpAndPowAreWithinOneUlpOfTheCLibrary) {
    int64_t worst = 0;
    for (int i = 0; i <= 1'000'000; ++i) {
        // Runs from -103, where results are subnormal and close to the smallest float, to about
        // 88, just short of overflow.
        float x = -103.f + static_cast<float>(i) * 0.000191f;
        worst = std::max(worst, Ulps(engine::Exp(x), std::exp(x)));
    }
    // Starting at 1 keeps the base above zero, so the negated base below is truly negative.
    for (int i = 1; i < 1500; ++i)
        for (int j = -200; j < 200; ++j) {
            float x = static_cast<float>(i) * 0.0273f, y = static_cast<float>(j) * 0.0557f;
            worst = std::max(worst, Ulps(engine::Pow(x, y), std::pow(x, y)));
            // The remainder keeps the sign of j, giving whole powers from -8 to 8, odd and even,
            // so both result signs occur. A fractional power would give NaN on both sides, which
            // counts as distance 0.
            float whole = static_cast<float>(j % 9);  // negative bases take whole powers
            worst = std::max(worst, Ulps(engine::Pow(-x, whole), std::pow(-x, whole)));
        }
    EXPECT_LE(worst, 1);
}

TEST(PortableMath, SpecialValuesAreTheCLibrarys) {
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* what;
        float ours, theirs;
    } cases[] = {
        {"sin -0", engine::Sin(-0.f), std::sin(-0.f)},
        {"sin inf", engine::Sin(inf), std::sin(inf)},
        {"cos nan", engine::Cos(nan), std::cos(nan)},
        {"atan2 +0 -1", engine::Atan2(0.f, -1.f), std::atan2(0.f, -1.f)},
        {"atan2 -0 -1", engine::Atan2(-0.f, -1.f), std::atan2(-0.f, -1.f)},
        {"atan2 -0 +0", engine::Atan2(-0.f, 0.f), std::atan2(-0.f, 0.f)},
        {"atan2 1 0", engine::Atan2(1.f, 0.f), std::atan2(1.f, 0.f)},
        {"atan2 -inf -inf", engine::Atan2(-inf, -inf), std::atan2(-inf, -inf)},
        {"atan2 1 -inf", engine::Atan2(1.f, -inf), std::atan2(1.f, -inf)},
        {"exp 100", engine::Exp(100.f), std::exp(100.f)},
        {"exp -200", engine::Exp(-200.f), std::exp(-200.f)},
        {"exp -inf", engine::Exp(-inf), std::exp(-inf)},
        {"exp subnormal", engine::Exp(-100.f), std::exp(-100.f)},
        {"pow 0 -1", engine::Pow(0.f, -1.f), std::pow(0.f, -1.f)},
        {"pow -0 3", engine::Pow(-0.f, 3.f), std::pow(-0.f, 3.f)},
        {"pow -2 0.5", engine::Pow(-2.f, 0.5f), std::pow(-2.f, 0.5f)},
        {"pow -2 3", engine::Pow(-2.f, 3.f), std::pow(-2.f, 3.f)},
        {"pow nan 0", engine::Pow(nan, 0.f), std::pow(nan, 0.f)},
        {"pow 1 nan", engine::Pow(1.f, nan), std::pow(1.f, nan)},
        {"pow 0.5 inf", engine::Pow(0.5f, inf), std::pow(0.5f, inf)},
        {"pow -1 -inf", engine::Pow(-1.f, -inf), std::pow(-1.f, -inf)},
        {"pow -inf 3", engine::Pow(-inf, 3.f), std::pow(-inf, 3.f)},
        {"pow 10 40", engine::Pow(10.f, 40.f), std::pow(10.f, 40.f)},
    };
    for (const Case& c : cases) {
        EXPECT_LE(Ulps(c.ours, c.theirs), 1) << c.what << ": " << c.ours << " vs " << c.theirs;
        // Distance can't tell -0 from +0: a +0 for atan2(-0, +0) would pass the check above and
        // fails only here.
        if (!std::isnan(c.theirs)) {  // a NaN's sign means nothing
            EXPECT_EQ(std::signbit(c.ours), std::signbit(c.theirs)) << c.what;
        }
    }
}

// The C library plays no part here, so a one-bit change that the sweeps would tolerate still
// fails. Inputs are hex floats, which name the exact value: 0x1.921fb6p+1 is the float nearest pi,
// slightly above it, so its sine is a tiny negative number and not zero.
TEST(PortableMath, GivesTheSameBitsOnEveryBuild) {
    struct Case {
        std::string fn;
        float x, y;
        uint32_t bits;
    } cases[] = {
        {"sin", 0x1p-1, 0, 0x3ef57744},
        {"sin", -0x1p+0, 0, 0xbf576aa4},
        {"sin", 0x1.921fb6p+1, 0, 0xb3bbbd2e},
        {"sin", 0x1.9p+6, 0, 0xbf01a12e},
        {"sin", -0x1.f41p+10, 0, 0xbf4f6a4f},
        {"sin", 0x1.0624dep-10, 0, 0x3a83126e},
        {"sin", 0x1.81cd6cp+13, 0, 0xbf344b08},
        {"cos", 0x1p-1, 0, 0x3f60a940},
        {"cos", -0x1p+0, 0, 0x3f0a5140},
        {"cos", 0x1.921fb6p+1, 0, 0xbf800000},
        {"cos", 0x1.9p+6, 0, 0x3f5cc0ee},
        {"cos", -0x1.f41p+10, 0, 0xbf160cb8},
        {"cos", 0x1.0624dep-10, 0, 0x3f7ffff8},
        {"cos", 0x1.81cd6cp+13, 0, 0x3f35be20},
        {"atan2", 0x1p+0, 0x1p+0, 0x3f490fdb},
        {"atan2", -0x1.333334p-2, -0x1p+1, 0xc03f8871},
        {"atan2", 0x1.4p+2, -0x1.0624dep-10, 0x3fc91668},
        {"atan2", 0x1.0c6f7ap-20, 0x1.8p+1, 0x34b2f4fc},
        {"exp", -0x1.2p+3, 0, 0x39016791},
        {"exp", -0x1.99999ap-2, 0, 0x3f2b9a18},
        {"exp", 0x1.333334p-2, 0, 0x3facc82d},
        {"exp", 0x1p+0, 0, 0x402df854},
        {"exp", 0x1.4p+4, 0, 0x4de75844},
        {"exp", -0x1.5cp+6, 0, 0x00b33687},
        {"pow", 0x1p+1, 0x1p-1, 0x3fb504f3},
        {"pow", -0x1.666666p-1, 0x1.8p+1, 0xbeaf9db2},
        {"pow", 0x1.4p+3, -0x1.4p+1, 0x3b4f3e37},
        {"pow", 0x1.7ae148p-2, 0x1.c66666p+2, 0x3a614e45},
        {"pow", 0x1.ecp+6, 0x1.4cccccp+0, 0x440242fb},
    };
    for (const Case& c : cases) {
        // Any name not listed falls through to Pow, so a new function needs its own branch. The
        // one-argument functions ignore y.
        float v = c.fn == "sin"     ? engine::Sin(c.x)
                  : c.fn == "cos"   ? engine::Cos(c.x)
                  : c.fn == "atan2" ? engine::Atan2(c.x, c.y)
                  : c.fn == "exp"   ? engine::Exp(c.x)
                                    : engine::Pow(c.x, c.y);
        EXPECT_EQ(std::bit_cast<uint32_t>(v), c.bits) << c.fn << "(" << c.x << ", " << c.y << ")";
    }
}

}  // namespace
