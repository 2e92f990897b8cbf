// The offer timers' dates: the packed 64-bit form of a local moment both ways, in time zones
// other than UTC (the system clock under TZ), the countdown text, and which stored texts count
// as an expiry.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

#include "frontend/offer_timer.h"
#include "frontend/pack_timer.h"
#include "frontend/premium_pack_timer.h"
#include "platform/device/clock.h"

namespace {

using device::DateTime;
using device::TimeSpan;

// Runs the system clock in a POSIX time zone for the test's lifetime.
class ZoneTest : public ::testing::Test {
protected:
    // Puts TZ back as it was before the first Zone call; tzset makes the C library read it again.
    // The clock is uninstalled because system_ dies with the fixture.
    void TearDown() override {
        if (saved_)
            setenv("TZ", saved_->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
        device::SetClock(nullptr);
    }
    void Zone(const char* tz) {
        // Only the first call reads the process's own TZ. savedRead_ records that even when TZ was
        // unset; without it a second Zone would save the first one's zone and TearDown would leave
        // it behind.
        if (!saved_ && !savedRead_) {
            savedRead_ = true;
            if (const char* old = std::getenv("TZ")) saved_ = old;
        }
        setenv("TZ", tz, 1);
        tzset();
        device::SetClock(&system_);
    }
    static DateTime At(const char* text) { return *DateTime::Parse(text); }

    device::SystemClock system_;

private:
    std::optional<std::string> saved_;
    bool savedRead_ = false;
};

// POSIX zone strings count hours west of Greenwich as positive, so CET-1 is UTC+1 and EST5 is
// UTC-5. M3.5.0 puts the switch on the last Sunday of March.
constexpr const char* kCentralEurope = "CET-1CEST,M3.5.0,M10.5.0/3";
constexpr const char* kUsEastern = "EST5EDT,M3.2.0,M11.1.0";
constexpr const char* kIndia = "IST-5:30";

TEST_F(ZoneTest, PackedFormOfLocalMomentsAgainstKnownValues) {
    struct Case {
        const char* zone;
        const char* local;
        int64_t packed;  // bit 63 and the UTC ticks
    };
    // Midnight UTC on 2024-06-01 is 638527968000000000 ticks of 100 ns; with bit 63 set, the
    // signed value is that minus 2^63, or -8584844068854775808. Rows with the same number are one
    // moment seen from different zones.
    const Case cases[] = {
        {"UTC0", "2024-06-01T00:00:00", -8584844068854775808LL},
        {kCentralEurope, "2024-06-01T02:00:00", -8584844068854775808LL},  // summer, UTC+2
        {kCentralEurope, "2024-01-01T01:00:00", -8584975396854775808LL},  // winter, UTC+1
        {kUsEastern, "2024-05-31T20:00:00", -8584844068854775808LL},      // UTC-4
        {kUsEastern, "2023-12-31T19:00:00", -8584975396854775808LL},      // UTC-5
        {kIndia, "2024-06-01T05:30:00", -8584844068854775808LL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.zone) + " " + c.local);
        Zone(c.zone);
        EXPECT_EQ(device::ToBinary(At(c.local)), c.packed);
        EXPECT_EQ(device::FromBinary(c.packed).ToString(), c.local);
        EXPECT_EQ(std::to_string(c.packed).front(), '-');
    }
}

// 18:30 in Central European summer is 16:30 UTC, which US Eastern time at UTC-4 shows as 12:30.
// Packing it again there must give the same number.
TEST_F(ZoneTest, AnExpiryStoredInOneZoneIsTheSameMomentInAnother) {
    Zone(kCentralEurope);
    const int64_t packed = device::ToBinary(At("2024-07-10T18:30:00"));
    Zone(kUsEastern);
    EXPECT_EQ(device::FromBinary(packed).ToString(), "2024-07-10T12:30:00");
    EXPECT_EQ(device::ToBinary(device::FromBinary(packed)), packed);
}

TEST(OfferCountdown, PartsWithAtLeastTheirDigitsAndTheirSigns) {
    struct Case {
        double seconds;
        const char* starter;
        const char* premium;
    };
    // Each part is cut towards zero and carries its own sign: -65 seconds is 0 hours, -1 minute
    // and -5 seconds. The minus does not count towards the two digits, and the unit word stays the
    // same for every number.
    const Case cases[] = {
        {2 * 86400 - 1, "1 Day 23:59:59", "1 Days 23:59:59"},
        {86400 + 5 * 3600 + 3 * 60 + 9, "1 Day 05:03:09", "1 Days 05:03:09"},
        {7 * 86400 - 1, "6 Day 23:59:59", "6 Days 23:59:59"},
        {0, "0 Day 00:00:00", "0 Days 00:00:00"},
        {-65, "0 Day 00:-01:-05", "0 Days 00:-01:-05"},
        {-(2 * 86400 + 10 * 3600 + 1), "-2 Day -10:00:-01", "-2 Days -10:00:-01"},
        {12 * 86400 + 59, "12 Day 00:00:59", "12 Days 00:00:59"},
    };
    for (const Case& c : cases) {
        const TimeSpan span = TimeSpan::FromSeconds(c.seconds);
        EXPECT_EQ(OfferTimer::Countdown(span, kStarterOffer.unit), c.starter);
        EXPECT_EQ(OfferTimer::Countdown(span, kPremiumOffer.unit), c.premium);
    }
}

TEST(OfferStoredExpiry, AnyMomentOfTheYears1To9999CountsWhateverItsKindBits) {
    struct Case {
        const char* text;
        bool counts;
        const char* why;  // nullptr: no line to log
    };
    const Case cases[] = {
        {"-8584844068854775808", true, nullptr},
        {"-9223372036854775808", true, nullptr},  // 0001-01-01T00:00:00
        {"-6067993060854775809", true, nullptr},  // the last tick of 9999
        {"0", false, nullptr},
        // 2024-06-01 as a plain tick count (kind bits clear), marked UTC (bit 62) and with
        // both kind bits set: the same moment.
        {"638527968000000000", true, nullptr},
        {"5250213986427387904", true, nullptr},
        {"-3973158050427387904", true, nullptr},
        {"1", true, nullptr},
        {"3155378975999999999", true, nullptr},  // the last tick of 9999, kind bits clear
        {"3155378976000000000", false, "after the year 9999"},
        {"4611686018427387903", false, "after the year 9999"},
        {"-6067993060854775808", false, "after the year 9999"},
        {"-4611686018427387905", false, "after the year 9999"},
        {"", false, "not a number"},
        {"soon", false, "not a number"},
        {"-85848440688547758080", false, "not a number"},  // beyond 64 bits
        {" -8584844068854775808", false, "not a number"},
        {"-8584844068854775808 ", false, "not a number"},
        {"+1", false, "not a number"},
        {"0x10", false, "not a number"},
    };
    for (const Case& c : cases) {
        const char* why = "unset";
        std::optional<int64_t> packed = OfferTimer::ParseStored(c.text, &why);
        EXPECT_EQ(packed.has_value(), c.counts) << '"' << c.text << '"';
        if (c.why)
            EXPECT_STREQ(why, c.why) << '"' << c.text << '"';
        else
            EXPECT_EQ(why, nullptr) << '"' << c.text << '"';
    }
}

}  // namespace
