// The starter pack's offer timer: two days from the first start on the device, stored under
// "timer"; the countdown reads "1 Day 05:03:09".
#pragma once

#include "frontend/offer_timer.h"

inline constexpr OfferTimerConstants kStarterOffer{"timer", 2, "Day"};

class PackTimer : public OfferTimer {
    COMPONENT(PackTimer)
public:
    static void Reflect(reflect::Builder<PackTimer>& b);
    PackTimer() : OfferTimer(kStarterOffer) {}

    device::DateTime expiryTime;    // local time
    engine::ObjectRef StarterPack;  // the offer, hidden at expiry

protected:
    device::DateTime& Expiry() override { return expiryTime; }
    engine::ObjectRef& Offer() override { return StarterPack; }
};
