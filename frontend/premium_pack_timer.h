// The premium pack's offer timer: seven days from the first start on the device, stored under
// "timer1"; the countdown reads "1 Days 05:03:09".
#pragma once

#include "frontend/offer_timer.h"

inline constexpr OfferTimerConstants kPremiumOffer{"timer1", 7, "Days"};

class PremiumPackTimer : public OfferTimer {
    COMPONENT(PremiumPackTimer)
public:
    static void Reflect(reflect::Builder<PremiumPackTimer>& b);
    PremiumPackTimer() : OfferTimer(kPremiumOffer) {}

    device::DateTime expiryTime1;   // local time
    engine::ObjectRef PremiumPack;  // the offer, hidden at expiry

protected:
    device::DateTime& Expiry() override { return expiryTime1; }
    engine::ObjectRef& Offer() override { return PremiumPack; }
};
