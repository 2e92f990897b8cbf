// The interstitial advert "LevelComplete": shown after some runs and by the `showad` control.
#pragma once

#include <string>

#include "platform/engine/component.h"

// The ad service's identifier of this game, shared by every component that initialises it.
inline constexpr const char* kAdGameId = "4410021";
// The interstitial's placement: an advert that grants nothing.
inline constexpr const char* kLevelCompletePlacement = "LevelComplete";

class Interstitial : public engine::Component {
    COMPONENT(Interstitial)
public:
    static void Reflect(reflect::Builder<Interstitial>& b);

    std::string gameId = kAdGameId;

    void Start() override;  // initialises the ad service, test mode off
    void showad();          // shows the interstitial unless the game is ad-free
};

// Asks the ad service to show "LevelComplete" and clears the rewarded-continue flag, so that
// this advert's finished report grants no continue.
void RequestLevelCompleteAd();
