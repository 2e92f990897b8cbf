/*
 * Initialises the ad service on Start and asks it for the level-complete advert on request.
 */
#include "services/interstitial.h"

#include "platform/ads/ad_service.h"
#include "platform/prefs/current.h"
#include "run/store_keys.h"
#include "services/rewarded_ads_button.h"

REGISTER_COMPONENT(Interstitial);

void Interstitial::Reflect(reflect::Builder<Interstitial>& b) {
    b.field("gameId", &Interstitial::gameId).method("showad", &Interstitial::showad);
}

void Interstitial::Start() {
    ads::Current().Initialize(gameId, false);
}

void Interstitial::showad() {
    if (prefs::Current().GetInt(store_key::kAdFree, 0) != 0) return;
    RequestLevelCompleteAd();
}

// Does not look at the ad-free setting: showad does so before it calls, and any other caller has
// to decide for itself.
void RequestLevelCompleteAd() {
    ads::Current().Show(kLevelCompletePlacement);
    RewardedAdsButton::isrewarded = false;
}
