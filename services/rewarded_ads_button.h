// The continue offer's video button: a watched rewarded video raises the respawn request
// GameManager.PlayerReSpawn. `isrewarded` says whether the last advert asked for was this
// video; every interstitial request clears it, so only this video's end grants a continue.
#pragma once

#include <string>

#include "platform/ads/ad_service.h"
#include "platform/engine/component.h"
#include "platform/ui/widgets.h"
#include "services/interstitial.h"

class RewardedAdsButton : public engine::Component, public ads::Listener {
    COMPONENT(RewardedAdsButton)
public:
    static void Reflect(reflect::Builder<RewardedAdsButton>& b);

    static inline bool isrewarded = false;
    std::string gameId = kAdGameId;
    engine::ComponentRef<ui::Button> myButton;  // the button on this component's object
    std::string myPlacementId = "rewardedVideo";

    // Ready from the scene's start, though the continue offer it sits on is hidden until the
    // first death: the button's pressable state follows the service from the start, and a
    // finished video reported before the first offer still raises the respawn request.
    RewardedAdsButton() { startsWhileHidden = true; }

    void Start() override;
    void ShowRewardedVideo();

    void OnAdReady(const std::string& placement) override;
    void OnAdFinished(const std::string& placement, ads::ShowResult result) override;
};
