// Dates and the packed 64-bit form the offer timers keep (as text in the store): any text or
// packed value reads without undefined behaviour, a date that parses prints back as it was
// written, packing a moment unpacks to the same moment, and a stored timer text the shop takes
// holds a local moment of the years 1 to 9999 whose countdown can be shown.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "frontend/offer_timer.h"
#include "platform/device/clock.h"
#include "platform/device/date_time.h"

namespace {
void Check(bool holds) {
    if (!holds) std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (auto t = device::DateTime::Parse(text)) {
        Check(t->ToString() == text);
        Check(device::UnpackUtc(device::PackUtc(*t)) == *t);
        Check(t->year() >= 1 && t->year() <= 9999);
        auto again = device::DateTime::FromParts(t->year(), t->month(), t->day(), t->hour(),
                                                 t->minute(), t->second());
        Check(again && *again == *t);
    }
    const char* why = nullptr;
    if (auto packed = OfferTimer::ParseStored(text, &why)) {
        Check(why == nullptr);
        static device::ManualClock clock;  // UTC, so local and universal time agree
        device::SetClock(&clock);
        const device::DateTime expiry = device::FromBinary(*packed);
        Check(expiry.year() >= 1 && expiry.year() <= 9999);
        // The moment comes back; its kind bits may differ (a plain tick count is taken as UTC
        // and written back marked so).
        Check(device::UnpackUtc(device::ToBinary(expiry)) == device::UnpackUtc(*packed));
        (void)OfferTimer::Countdown(expiry - clock.Now(), "d");
        (void)OfferTimer::Countdown(clock.Now() - expiry, "d");
    }
    if (size >= sizeof(int64_t)) {
        int64_t packed;
        std::memcpy(&packed, data, sizeof packed);
        const device::DateTime moment = device::UnpackUtc(packed);
        Check(moment.ticks >= 0);
        (void)moment.ToString();
        (void)moment.year();
        (void)(moment.month() + moment.day() + moment.hour() + moment.minute() + moment.second());
        Check(device::UnpackUtc(device::PackUtc(moment)) == moment);
    }
    return 0;
}
