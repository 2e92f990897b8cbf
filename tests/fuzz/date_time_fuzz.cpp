// Dates and the packed 64-bit form the offer timers keep: any text or packed value reads
// without undefined behaviour, a date that parses prints back as it was written, and packing
// a moment of the years 1 to 9999 unpacks to the same moment.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>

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
