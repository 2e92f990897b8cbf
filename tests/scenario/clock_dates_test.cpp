// Dates of the device clock: civil dates to ticks and back, time spans with their parts, and
// the packed 64-bit form the offer timers store.
#include <gtest/gtest.h>

#include "platform/device/clock.h"
#include "platform/device/date_time.h"
#include "platform/device/device.h"

namespace {

using device::DateTime;
using device::TimeSpan;

// A tick is 100 nanoseconds, counted from the first day of year 1. From 2024-01-01 to
// 2024-02-29T12:30:15 there are 59 days and 45015 seconds, or 5142615 seconds, and the two tick
// values differ by that times ten million.
TEST(DeviceDates, CivilDatesAndTicks) {
    struct Case {
        const char* text;
        int64_t ticks;
    };
    const Case cases[] = {
        {"0001-01-01T00:00:00", 0},
        {"1970-01-01T00:00:00", 621355968000000000},
        {"2024-01-01T00:00:00", 638396640000000000},
        {"2024-02-29T12:30:15", 638448066150000000},
        {"9999-12-31T23:59:59", 3155378975990000000},
    };
    for (auto& c : cases) {
        auto t = DateTime::Parse(c.text);
        ASSERT_TRUE(t) << c.text;
        EXPECT_EQ(t->ticks, c.ticks) << c.text;
        EXPECT_EQ(DateTime{c.ticks}.ToString(), c.text);
    }
    // Parsing is strict about both values and form: no 29 February in a common year, no month 13,
    // hour 24 or year 0, two digits for the month, a T in the middle and nothing after the
    // seconds.
    for (const char* bad :
         {"2023-02-29T00:00:00", "2024-13-01T00:00:00", "2024-01-01T24:00:00", "2024-1-01T00:00:00",
          "2024-01-01 00:00:00", "0000-01-01T00:00:00", "2024-01-01T00:00:00Z", ""})
        EXPECT_FALSE(DateTime::Parse(bad)) << bad;
}

TEST(DeviceDates, SpansTruncateTowardZero) {
    struct Case {
        double seconds;
        int days, hours, minutes, secs;
    };
    // Each part is cut toward zero and carries the sign of the span: -65 seconds is -1 minute and
    // -5 seconds, not -2 minutes and 55 seconds. A fraction of a second is dropped, so 0.9 gives
    // all zeros.
    const Case cases[] = {
        {2 * 86400 - 1, 1, 23, 59, 59},
        {86400 + 5 * 3600 + 3 * 60 + 9, 1, 5, 3, 9},
        {0, 0, 0, 0, 0},
        {-65, 0, 0, -1, -5},
        {-(86400 + 3600 + 1), -1, -1, 0, -1},
        {0.9, 0, 0, 0, 0},
    };
    for (auto& c : cases) {
        TimeSpan s = TimeSpan::FromSeconds(c.seconds);
        EXPECT_EQ(s.Days(), c.days) << c.seconds;
        EXPECT_EQ(s.Hours(), c.hours) << c.seconds;
        EXPECT_EQ(s.Minutes(), c.minutes) << c.seconds;
        EXPECT_EQ(s.Seconds(), c.secs) << c.seconds;
    }
    DateTime start = *DateTime::Parse("2024-03-30T10:00:00");
    // Two days from 30 March pass the end of the month, so the date has to carry into April.
    DateTime later = start.AddDays(2);
    EXPECT_EQ(later.ToString(), "2024-04-01T10:00:00");
    EXPECT_DOUBLE_EQ((later - start).TotalDays(), 2.0);
    EXPECT_DOUBLE_EQ((start - later).TotalHours(), -48.0);
    EXPECT_LT(start, later);
}

TEST(DeviceDates, PackedFormMarksALocalTimeAndKeepsUtcTicks) {
    DateTime utc = *DateTime::Parse("2024-01-01T00:00:00");
    int64_t packed = device::PackUtc(utc);
    // The value is the date's ticks with bit 63 added: 638396640000000000 - 9223372036854775808 =
    // -8584975396854775808. The ticks stay in the low 62 bits.
    EXPECT_EQ(packed, -8584975396854775808LL);  // bit 63 set: a negative number
    EXPECT_LT(packed, 0);
    EXPECT_EQ(device::UnpackUtc(packed), utc);
    // Bit 62 is never set by packing, and ignored when unpacking.
    EXPECT_EQ(static_cast<uint64_t>(packed) >> 62, 2u);
    EXPECT_EQ(device::UnpackUtc(packed | (int64_t{1} << 62)), utc);
}

TEST(DeviceDates, PackingGoesThroughTheClocksZone) {
    device::ManualClock clock;
    // The clock is set for the whole process and points at a local object, so it has to be put
    // back before this test returns. The checks in between are EXPECTs, which do not leave the
    // function early.
    device::SetClock(&clock);
    DateTime local = *DateTime::Parse("2030-06-15T08:00:00");
    EXPECT_EQ(device::FromBinary(device::ToBinary(local)), local);
    EXPECT_EQ(device::UnpackUtc(device::ToBinary(local)), local);  // the runner's zone is UTC
    clock.Set(local);
    clock.Advance(TimeSpan::FromSeconds(90));
    // 08:00:00 plus 90 seconds is 08:01:30; a manual clock moves only when told to, so the text
    // can be compared exactly.
    EXPECT_EQ(device::Now().ToString(), "2030-06-15T08:01:30");
    device::SetClock(nullptr);

    // The system clock round-trips through its own zone too.
    device::SystemClock system;
    // The time is read once and kept, as a second reading could differ by some ticks and break the
    // comparison.
    DateTime now = system.Now();
    EXPECT_EQ(system.ToLocal(system.ToUtc(now)), now);
}

TEST(DeviceRequests, OnlyWebAddressesAreOpened) {
    struct Case {
        const char* url;
        bool safe;
    };
    const Case cases[] = {
        {"https://example.com/app?id=1", true},
        {"http://example.com", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"-https://example.com", false},
        {"https://example.com/a b", false},
        {"https://example.com/\n--help", false},
        {"HTTPS://example.com", false},
        {"", false},
    };
    for (auto& c : cases) EXPECT_EQ(device::IsSafeWebAddress(c.url), c.safe) << c.url;
}

}  // namespace
