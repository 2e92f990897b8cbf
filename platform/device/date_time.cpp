/*
 * Converts between tick counts and calendar fields, text and the packed 64-bit form. FromParts
 * checks the fields and turns them into days and then ticks, and Parse feeds it the numbers cut
 * from checked text. The year, month and day getters go the other way through FloorDiv and
 * CivilFromDays, and ToString joins them with the time of day. No zone is applied here, so callers
 * must know whether a moment is UTC or local.
 */
#include "platform/device/date_time.h"

#include <cmath>
#include <cstdio>

namespace device {

namespace {

constexpr uint64_t kLocalFlag = uint64_t{1} << 63;
constexpr uint64_t kTickMask = (uint64_t{1} << 62) - 1;

// Days from 0001-01-01 to the civil date (Howard Hinnant's algorithm, shifted to year 1).
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
    // Years are counted from 1 March, which puts the leap day last; January and February belong to
    // the year before. For 0001-01-01, y becomes 0, doy is 306, and the result is 306 - 306 = 0.
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    const int64_t daysSince0000_03_01 = era * 146097 + static_cast<int64_t>(doe);
    return daysSince0000_03_01 - 306;  // 0001-01-01 is day 306 after 0000-03-01
}

struct Civil {
    int64_t y;
    unsigned m, d;
};
// Inverse of DaysFromCivil. Day 0 gives z = 306, yoe 0 and mp 10, hence month 1, day 1, and the
// year moves up from 0 to 1.
Civil CivilFromDays(int64_t days) {
    int64_t z = days + 306;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t y = static_cast<int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    return {y + (m <= 2), m, d};
}

// Rounds down where plain division rounds toward zero, so one tick before day 0 falls on day -1,
// not on day 0.
int64_t FloorDiv(int64_t a, int64_t b) {
    int64_t q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

bool IsLeap(int y) {
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

}  // namespace

TimeSpan TimeSpan::FromSeconds(double s) {
    return {static_cast<int64_t>(std::llround(s * kTicksPerSecond))};
}
TimeSpan TimeSpan::FromDays(double d) {
    return {static_cast<int64_t>(std::llround(d * kTicksPerDay))};
}

std::optional<DateTime> DateTime::FromParts(int year, int month, int day, int hour, int minute,
                                            int second) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The month must be checked before it indexes kDays.
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1) return std::nullopt;
    int monthDays = kDays[month - 1] + (month == 2 && IsLeap(year) ? 1 : 0);
    if (day > monthDays || hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 ||
        second > 59)
        return std::nullopt;
    int64_t days = DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day));
    return DateTime{days * kTicksPerDay + hour * kTicksPerHour + minute * kTicksPerMinute +
                    second * kTicksPerSecond};
}

std::optional<DateTime> DateTime::Parse(std::string_view text) {
    // Exactly YYYY-MM-DDTHH:MM:SS.
    static constexpr std::string_view kShape = "dddd-dd-ddTdd:dd:dd";
    if (text.size() != kShape.size()) return std::nullopt;
    for (size_t i = 0; i < kShape.size(); ++i) {
        bool digit = text[i] >= '0' && text[i] <= '9';
        // A 'd' in the shape stands for a digit; other characters must match exactly, so num below
        // can subtract '0' unchecked.
        if (kShape[i] == 'd' ? !digit : text[i] != kShape[i]) return std::nullopt;
    }
    auto num = [&](size_t at, size_t n) {
        int v = 0;
        for (size_t i = 0; i < n; ++i) v = v * 10 + (text[at + i] - '0');
        return v;
    };
    return FromParts(num(0, 4), num(5, 2), num(8, 2), num(11, 2), num(14, 2), num(17, 2));
}

int DateTime::year() const {
    return static_cast<int>(CivilFromDays(FloorDiv(ticks, kTicksPerDay)).y);
}
int DateTime::month() const {
    return static_cast<int>(CivilFromDays(FloorDiv(ticks, kTicksPerDay)).m);
}
int DateTime::day() const {
    return static_cast<int>(CivilFromDays(FloorDiv(ticks, kTicksPerDay)).d);
}

std::string DateTime::ToString() const {
    char buf[40];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d", year(), month(), day(), hour(),
                  minute(), second());
    return buf;
}

// Ticks through the end of year 9999 stay below 2^62, so a moment from FromParts survives the mask
// and UnpackUtc returns it unchanged.
int64_t PackUtc(DateTime utc) {
    return static_cast<int64_t>(kLocalFlag | (static_cast<uint64_t>(utc.ticks) & kTickMask));
}

DateTime UnpackUtc(int64_t packed) {
    return DateTime{static_cast<int64_t>(static_cast<uint64_t>(packed) & kTickMask)};
}

}  // namespace device
