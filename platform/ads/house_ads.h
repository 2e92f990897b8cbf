// The game's own adverts: a full-screen "house advert" drawn with the UI over the running game,
// the stand-in for a video: a clip the game draws (HouseAdFilm), its title, a "Reward in N s"
// countdown with a bar, and a close control. It runs for a few seconds of real time, so a
// stopped time scale does not hold it, and then ends on its own and reports Finished. The
// close control first warns that closing now gives no reward; closing anyway reports Skipped.
// An advert of a placement without reward (SetHouseAdPlacementsWithoutReward) counts down to
// its end instead, and its close control closes at once.
// The back key (Escape) presses the close control, and on the warning "keep watching".
// While the warning asks, the advert holds (clip and countdown stand still): it never ends on
// its own under the question, so the player's answer cannot land on the game behind it.
// Every placement is ready once initialised: each initialise reports ready for the configured
// placements and every one named since, and a placement named for the first time is reported
// ready then.
#pragma once

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/ads/ad_service.h"
#include "platform/ads/house_ad_film.h"
#include "platform/engine/object_ref.h"

namespace ads {

struct HouseAdOptions {
    float seconds = 5;                    // real time an advert runs
    std::vector<std::string> placements;  // reported ready after initialise
    int canvasSortingOrder = 30000;       // above every canvas of the game
};

class HouseAds final : public Service {
public:
    explicit HouseAds(HouseAdOptions options = {});

    void Initialize(const std::string& gameId, bool testMode) override;
    bool IsReady(const std::string& placement) const override;
    void Show(const std::string& placement) override;
    void Poll() override;

    bool showing() const { return showing_; }
    // Closes the advert on screen (the warning's "close anyway").
    void Close();
    // The close control: asks first while closing would lose the reward.
    void AskToClose();
    void KeepWatching();

    // What the next run finds of the adverts (a recorded run begins from it; none shows then).
    struct State {
        bool initialized = false;
        std::vector<std::string> known, newlyKnown;
        int adNumber = 0;
    };
    State state() const;
    void Restore(const State& state);

private:
    void BuildOverlay();
    void ShowSeconds(double shown);
    void Learn(const std::string& placement) const;
    void Finish(ShowResult result);
    double Shown() const;  // real seconds of the advert played so far

    HouseAdOptions options_;
    bool initialized_ = false;
    bool showing_ = false;
    bool rewarded_ = true;  // the advert on screen grants something when watched
    std::string placement_;
    double shownAt_ = 0;  // unscaled time, moved on by the time the advert was held
    double heldAt_ = -1;  // unscaled time the close warning opened; below 0 when not held
    int lastSecondsShown_ = -1;
    int adNumber_ = 0;
    engine::ObjectRef overlay_;
    engine::ObjectRef countdown_;
    engine::ObjectRef progress_;
    engine::ObjectRef warning_;
    std::unique_ptr<HouseAdFilm> film_;
    mutable std::set<std::string, std::less<>> known_;  // placements named so far
    mutable std::vector<std::string> newlyKnown_;       // to report ready at the next Poll
};

}  // namespace ads
