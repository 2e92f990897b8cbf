// The interstitial advert "LevelComplete": shown after some runs and by the `showad` control.
#pragma once

#include <string>

#include "platform/engine/component.h"
#include "run/adverts.h"

class Interstitial : public engine::Component {
    COMPONENT(Interstitial)
public:
    static void Reflect(reflect::Builder<Interstitial>& b);

    std::string gameId = kAdGameId;

    void Start() override;  // initialises the ad service, test mode off
    void showad();          // shows the interstitial unless the game is ad-free
};
