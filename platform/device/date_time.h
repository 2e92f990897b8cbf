// Dates as counts of 100-nanosecond ticks since 0001-01-01 00:00:00 (proleptic Gregorian), and
// the 64-bit packed form the offer timers store: bit 63 set (a local time), bit 62 clear,
// bits 0 to 61 the moment in UTC as ticks.
#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace device {

constexpr int64_t kTicksPerSecond = 10'000'000;
constexpr int64_t kTicksPerMinute = 60 * kTicksPerSecond;
constexpr int64_t kTicksPerHour = 60 * kTicksPerMinute;
constexpr int64_t kTicksPerDay = 24 * kTicksPerHour;

// A length of time. The parts truncate toward zero, so a negative span has negative parts
// (-65 s is 0 days, 0 hours, -1 minute, -5 seconds).
struct TimeSpan {
    int64_t ticks = 0;

    static TimeSpan FromSeconds(double s);
    static TimeSpan FromDays(double d);
    int Days() const { return static_cast<int>(ticks / kTicksPerDay); }
    int Hours() const { return static_cast<int>((ticks / kTicksPerHour) % 24); }
    int Minutes() const { return static_cast<int>((ticks / kTicksPerMinute) % 60); }
    int Seconds() const { return static_cast<int>((ticks / kTicksPerSecond) % 60); }
    double TotalDays() const { return static_cast<double>(ticks) / kTicksPerDay; }
    double TotalHours() const { return static_cast<double>(ticks) / kTicksPerHour; }
    double TotalMinutes() const { return static_cast<double>(ticks) / kTicksPerMinute; }
    double TotalSeconds() const { return static_cast<double>(ticks) / kTicksPerSecond; }
    auto operator<=>(const TimeSpan&) const = default;
};

// A date and time of day; whether it is local or UTC is up to who holds it.
struct DateTime {
    int64_t ticks = 0;

    // nullopt for a date that does not exist (month 13, 30 February, hour 24, ...).
    static std::optional<DateTime> FromParts(int year, int month, int day, int hour = 0,
                                             int minute = 0, int second = 0);
    // "YYYY-MM-DDTHH:MM:SS"; nullopt when the text is not exactly that form or no such date.
    static std::optional<DateTime> Parse(std::string_view text);
    std::string ToString() const;  // "YYYY-MM-DDTHH:MM:SS"

    int year() const;
    int month() const;
    int day() const;
    int hour() const { return static_cast<int>((ticks / kTicksPerHour) % 24); }
    int minute() const { return static_cast<int>((ticks / kTicksPerMinute) % 60); }
    int second() const { return static_cast<int>((ticks / kTicksPerSecond) % 60); }

    DateTime AddDays(double days) const { return {ticks + TimeSpan::FromDays(days).ticks}; }
    DateTime AddSeconds(double s) const { return {ticks + TimeSpan::FromSeconds(s).ticks}; }
    DateTime operator+(TimeSpan s) const { return {ticks + s.ticks}; }
    DateTime operator-(TimeSpan s) const { return {ticks - s.ticks}; }
    TimeSpan operator-(DateTime o) const { return {ticks - o.ticks}; }
    auto operator<=>(const DateTime&) const = default;
};

// The packed form of a UTC moment (bit 63 set, bits 0 to 61 its ticks).
int64_t PackUtc(DateTime utc);
// Bits 0 to 61 of a packed value as a UTC moment.
DateTime UnpackUtc(int64_t packed);

}  // namespace device
