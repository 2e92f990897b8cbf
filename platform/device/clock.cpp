#include "platform/device/clock.h"

#include <chrono>
#include <ctime>

namespace device {

namespace {

// Ticks of 1970-01-01 00:00:00 since 0001-01-01.
constexpr int64_t kUnixEpochTicks = 719162 * kTicksPerDay;

int64_t FloorDiv(int64_t a, int64_t b) {
    int64_t q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

// The zone's offset from UTC (seconds) at the given UTC second.
int64_t OffsetAt(std::time_t utcSeconds) {
    std::tm local{};
#if defined(_WIN32)
    localtime_s(&local, &utcSeconds);
    std::tm utc{};
    gmtime_s(&utc, &utcSeconds);
    return static_cast<int64_t>(std::mktime(&local) - std::mktime(&utc));
#else
    localtime_r(&utcSeconds, &local);
    return local.tm_gmtoff;
#endif
}

Clock* current = nullptr;

}  // namespace

DateTime SystemClock::Now() const {
    auto since = std::chrono::system_clock::now().time_since_epoch();
    int64_t ticks100ns = std::chrono::duration_cast<std::chrono::nanoseconds>(since).count() / 100;
    return ToLocal(DateTime{kUnixEpochTicks + ticks100ns});
}

DateTime SystemClock::ToLocal(DateTime utc) const {
    auto seconds = static_cast<std::time_t>(FloorDiv(utc.ticks - kUnixEpochTicks, kTicksPerSecond));
    return DateTime{utc.ticks + OffsetAt(seconds) * kTicksPerSecond};
}

DateTime SystemClock::ToUtc(DateTime local) const {
    // The offset at the local moment read as UTC, corrected once for a change of offset
    // between the two (daylight saving).
    auto guess = static_cast<std::time_t>(FloorDiv(local.ticks - kUnixEpochTicks, kTicksPerSecond));
    int64_t offset = OffsetAt(guess);
    offset = OffsetAt(guess - static_cast<std::time_t>(offset));
    return DateTime{local.ticks - offset * kTicksPerSecond};
}

Clock& CurrentClock() {
    static SystemClock system;
    return current ? *current : system;
}

void SetClock(Clock* clock) {
    current = clock;
}

}  // namespace device
