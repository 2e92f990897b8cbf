/*
 * Keeps an offer's expiry in the preferences and counts down to it. Start reads the stored moment,
 * or schedules and stores a new one when none can be read. Update refreshes the countdown and
 * hides the offer after expiry. The expiry and the offer object belong to the subclass, reached
 * through Expiry() and Offer().
 */
#include "frontend/offer_timer.h"

#include <charconv>
#include <cstdlib>

#include "platform/device/clock.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/prefs/current.h"
#include "platform/ui/widgets.h"

namespace {

// The last tick of 9999-12-31.
constexpr int64_t kLastTick = 3155378975999999999;

// At least `width` digits, a minus sign before a negative value.
std::string Digits(int value, int width) {
    // Widened before taking the absolute value, because the lowest int has no positive counterpart
    // in int.
    std::string digits = std::to_string(std::llabs(static_cast<long long>(value)));
    if (digits.size() < static_cast<size_t>(width))
        digits.insert(0, static_cast<size_t>(width) - digits.size(), '0');
    // The sign goes on after the padding and does not count toward the width: -1 at width 2 gives
    // "-01".
    return value < 0 ? "-" + digits : digits;
}

}  // namespace

std::string OfferTimer::Countdown(device::TimeSpan span, std::string_view unit) {
    std::string s = Digits(span.Days(), 1);
    s += ' ';
    s += unit;
    s += ' ';
    s +=
        Digits(span.Hours(), 2) + ":" + Digits(span.Minutes(), 2) + ":" + Digits(span.Seconds(), 2);
    return s;
}

std::optional<int64_t> OfferTimer::ParseStored(std::string_view text, const char** why) {
    *why = nullptr;
    int64_t packed = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), packed);
    // The whole text must be one number: "12x" stops early and is refused, and a value too large
    // for 64 bits comes back as an error.
    if (ec != std::errc{} || end != text.data() + text.size() || text.empty()) {
        *why = "not a number";
        return std::nullopt;
    }
    // Returns with `why` still null, so the caller starts a period without logging anything.
    if (packed == 0) return std::nullopt;
    if (device::UnpackUtc(packed).ticks > kLastTick) {
        *why = "after the year 9999";
        return std::nullopt;
    }
    return packed;
}

bool OfferTimer::ReadTimestamp(std::string key) {
    // A missing key reads as "0", the same as nothing stored.
    const std::string text = prefs::Current().GetString(key, "0");
    const char* why = nullptr;
    std::optional<int64_t> packed = ParseStored(text, &why);
    if (!packed) {
        if (why)
            engine::Debug::Log("Offer timer " + key + ": stored expiry unreadable (" + why +
                               "), a new offer period starts");
        return false;
    }
    Expiry() = device::FromBinary(*packed);
    return true;
}

void OfferTimer::WriteTimestamp(std::string key) {
    prefs::Current().SetString(key, std::to_string(device::ToBinary(Expiry())));
}

void OfferTimer::ScheduleTimer() {
    Expiry() = device::Now().AddDays(c_.days);
    WriteTimestamp(c_.key);
}

void OfferTimer::Start() {
    // An expiry already in the past still counts as read, so an offer that has run out is not
    // renewed.
    if (!ReadTimestamp(c_.key)) ScheduleTimer();
}

void OfferTimer::Update() {
    remainingtime = Expiry() - device::Now();
    if (auto* text = TimeCounter ? TimeCounter->GetComponent<ui::Text>() : nullptr) {
        std::string countdown = Countdown(remainingtime, c_.unit);
        // The text is assigned only when it differs, which is about once a second and not every
        // frame.
        if (text->text != countdown) text->text = std::move(countdown);
    }
    if (device::Now() > Expiry())
        if (engine::GameObject* offer = Offer().get()) offer->SetActive(false);
}
