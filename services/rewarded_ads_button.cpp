/*
 * Ties one button to the advert service: Start reads whether the video is ready and subscribes,
 * later reports enable the button, and a press shows the video. The static isrewarded flag links
 * that press to the finish report, which then sets GameManager::PlayerReSpawn.
 */
#include "services/rewarded_ads_button.h"

#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "run/game_manager.h"

REGISTER_COMPONENT(RewardedAdsButton);

void RewardedAdsButton::Reflect(reflect::Builder<RewardedAdsButton>& b) {
    b.shared("isrewarded", &RewardedAdsButton::isrewarded)
        .field("gameId", &RewardedAdsButton::gameId)
        .field("myButton", &RewardedAdsButton::myButton)
        .field("myPlacementId", &RewardedAdsButton::myPlacementId)
        .method("ShowRewardedVideo", &RewardedAdsButton::ShowRewardedVideo);
}

void RewardedAdsButton::Start() {
    ads::Service& service = ads::Current();
    myButton = gameObject().GetComponent<ui::Button>();
    if (ui::Button* button = myButton.get()) {
        button->interactable = service.IsReady(myPlacementId);
        button->AddListener([this] { ShowRewardedVideo(); });
    }
    // Subscribing comes before Initialize, so a report sent while the service initializes still
    // reaches this button.
    service.AddListener(*this);
    service.Initialize(gameId, true);
}

void RewardedAdsButton::ShowRewardedVideo() {
    ads::Current().Show(myPlacementId);
    isrewarded = true;
}

void RewardedAdsButton::OnAdReady(const std::string& placement) {
    // Another placement becoming ready must not enable this button.
    if (placement != myPlacementId) return;
    if (ui::Button* button = myButton.get()) button->interactable = true;
}

void RewardedAdsButton::OnAdFinished(const std::string&, ads::ShowResult result) {
    // The placement is not compared: the flag alone says whether this was our video.
    if (result == ads::ShowResult::Failed) {
        engine::Debug::Log("Error");
        return;
    }
    // A video that ends in another way than Finished grants nothing.
    if (result == ads::ShowResult::Finished && isrewarded) GameManager::PlayerReSpawn = true;
}
