// The device's clock: the current local date and time, and the conversions between local time
// and UTC that the packed date form needs. The game reads `device::Now()`; the scenario runner
// installs a clock it sets and advances itself (its local zone is UTC).
#pragma once

#include "platform/device/date_time.h"

namespace device {

class Clock {
public:
    virtual ~Clock() = default;
    virtual DateTime Now() const = 0;  // local
    virtual DateTime ToUtc(DateTime local) const = 0;
    virtual DateTime ToLocal(DateTime utc) const = 0;
};

// The system clock and the system's time zone.
class SystemClock final : public Clock {
public:
    DateTime Now() const override;
    DateTime ToUtc(DateTime local) const override;
    DateTime ToLocal(DateTime utc) const override;
};

// A clock in UTC that moves only when told to.
class ManualClock final : public Clock {
public:
    DateTime Now() const override { return now_; }
    DateTime ToUtc(DateTime local) const override { return local; }
    DateTime ToLocal(DateTime utc) const override { return utc; }
    void Set(DateTime now) { now_ = now; }
    void Advance(TimeSpan by) { now_ = now_ + by; }

private:
    DateTime now_ = *DateTime::FromParts(2024, 1, 1);
};

// The clock the game reads; the system clock until another one is installed.
Clock& CurrentClock();
// Does not take ownership; nullptr restores the system clock.
void SetClock(Clock* clock);

// Shorthands on the current clock.
inline DateTime Now() {
    return CurrentClock().Now();
}
// A local moment in the packed form, and back to local time.
inline int64_t ToBinary(DateTime local) {
    return PackUtc(CurrentClock().ToUtc(local));
}
inline DateTime FromBinary(int64_t packed) {
    return CurrentClock().ToLocal(UnpackUtc(packed));
}

}  // namespace device
