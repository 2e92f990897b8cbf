// The adverts of a run, as the run and the mission board ask for them: the ad service's names
// for this game and for the advert that grants nothing. Declared here, below the services that
// show them; services/interstitial.cpp makes RequestLevelCompleteAd.
#pragma once

// The ad service's identifier of this game, shared by every component that initialises it.
inline constexpr const char* kAdGameId = "4410021";
// The interstitial's placement: an advert that grants nothing.
inline constexpr const char* kLevelCompletePlacement = "LevelComplete";

// Asks the ad service to show "LevelComplete" and clears the rewarded-continue flag, so that
// this advert's finished report grants no continue.
void RequestLevelCompleteAd();
