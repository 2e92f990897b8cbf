// What the shop's two offer timers share (PackTimer for the starter pack, PremiumPackTimer for
// the premium pack): an offer lasts a number of days from the first time its timer ever started
// on the device, shows a live countdown, and is hidden once the device's local time is later
// than its expiry. The expiry is stored once, as text: the packed 64-bit form of the moment
// (bit 63 set for a local time, bits 0 to 61 its UTC ticks), a negative decimal number.
//
// Reading takes bits 0 to 61 as the UTC ticks whatever the two kind bits say: a plain tick
// count (kind bits clear, as the packed form of a moment of no stated kind is written) is the
// same moment, and so is one marked UTC. Only a text that cannot be a date is treated as no
// expiry stored (not a number at all, or a moment after the year 9999): a line is logged and
// a new offer period starts.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/device/date_time.h"
#include "platform/engine/component.h"

struct OfferTimerConstants {
    const char* key;   // the stored expiry (text)
    int days;          // length of an offer period
    const char* unit;  // the countdown's word after the days: "Day" or "Days"
};

class OfferTimer : public engine::Component {
public:
    engine::ObjectRef TimeCounter;   // text: the countdown
    device::TimeSpan remainingtime;  // the expiry less the current time, each frame

    void Start() override;
    void Update() override;

    // Whether a readable expiry is stored under `key`; if so it is the expiry now.
    bool ReadTimestamp(std::string key);
    void WriteTimestamp(std::string key);
    // A new offer period from now.
    void ScheduleTimer();

    // "1 Day 05:03:09": whole days (at least one digit), then hours, minutes and seconds (at
    // least two digits); a negative part is written with its minus sign ("0 Day 00:-01:-05").
    static std::string Countdown(device::TimeSpan span, std::string_view unit);
    // A stored text as a packed moment; nullopt for "0" (nothing stored) and, with `why` set,
    // for a text that cannot be one.
    static std::optional<int64_t> ParseStored(std::string_view text, const char** why);

    const OfferTimerConstants& constants() const { return c_; }

protected:
    explicit OfferTimer(const OfferTimerConstants& c) : c_(c) {}
    virtual device::DateTime& Expiry() = 0;
    virtual engine::ObjectRef& Offer() = 0;

    template <class T>
    static void ReflectTimer(reflect::Builder<T>& b) {
        b.field("TimeCounter", static_cast<engine::ObjectRef T::*>(&OfferTimer::TimeCounter));
        b.method("ReadTimestamp", static_cast<bool (T::*)(std::string)>(&OfferTimer::ReadTimestamp))
            .method("WriteTimestamp",
                    static_cast<void (T::*)(std::string)>(&OfferTimer::WriteTimestamp))
            .method("ScheduleTimer", static_cast<void (T::*)()>(&OfferTimer::ScheduleTimer));
    }

private:
    const OfferTimerConstants& c_;
};
