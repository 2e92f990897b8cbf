// The skip buttons of the mission board: pressing one plays a rewarded video, and a video
// watched to the end grants that challenge of the mission shown on the board. Three
// near-identical components, one per challenge; each class-wide flag says whether the last
// video request came from a skip button of its challenge, so of the three listeners that hear
// every report only the one asked last grants.
#pragma once

#include <string>

#include "missions/menu_mission_manager.h"
#include "platform/ads/ad_service.h"
#include "platform/engine/component.h"
#include "platform/ui/widgets.h"
#include "run/adverts.h"

// What the three have in common; each names its own flag and grant.
class ChallengeSkipBase : public engine::Component, public ads::Listener {
public:
    std::string gameId = kAdGameId;
    engine::ComponentRef<ui::Button> myButton;  // the button on this object, found at start
    std::string myPlacementId = "skipChallenge";
    engine::ComponentRef<MenuMissionManager> menuMission;

    void Start() override;
    void ShowRewardedVideo();

    void OnAdReady(const std::string& placement) override;
    void OnAdFinished(const std::string& placement, ads::ShowResult result) override;

protected:
    // 1, 2 or 3.
    virtual int Challenge() const = 0;
    // The board this component grants on.
    virtual MenuMissionManager* Board() const { return menuMission.get(); }

    template <class T>
    static void ReflectCommon(reflect::Builder<T>& b);
};

// The flags of the three, one per challenge: set by its own request, cleared by the others'.
struct ChallengeSkipFlags {
    static bool& Of(int challenge);
};

class Challenge1Skip : public ChallengeSkipBase {
    COMPONENT(Challenge1Skip)
public:
    static void Reflect(reflect::Builder<Challenge1Skip>& b);
    static inline bool challenge1 = false;

protected:
    int Challenge() const override { return 1; }
};

class Challenge2Skip : public ChallengeSkipBase {
    COMPONENT(Challenge2Skip)
public:
    static void Reflect(reflect::Builder<Challenge2Skip>& b);
    static inline bool challenge2 = false;

protected:
    int Challenge() const override { return 2; }
};

// Grants on the board of the current menu scene, MenuMissionManager.instance.
class Challenge3Skip : public ChallengeSkipBase {
    COMPONENT(Challenge3Skip)
public:
    static void Reflect(reflect::Builder<Challenge3Skip>& b);
    static inline bool challenge3 = false;

protected:
    int Challenge() const override { return 3; }
    MenuMissionManager* Board() const override { return MenuMissionManager::instance.get(); }
};
