// The game's own adverts: a full-screen "house advert" drawn with the UI over the running game
// (a dark panel, a title, a countdown and a close control) for a few seconds of real time, so a
// stopped time scale does not hold it. Closing it before the countdown ends reports Skipped;
// watching it to the end reports Finished. Every placement is ready once initialised: each
// initialise reports ready for the configured placements and every one named since, and a
// placement named for the first time is reported ready then.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "platform/ads/ad_service.h"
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
    // Closes the advert on screen as its close control does.
    void Close();

private:
    void BuildOverlay();
    void Learn(const std::string& placement) const;
    void Finish(ShowResult result);

    HouseAdOptions options_;
    bool initialized_ = false;
    bool showing_ = false;
    std::string placement_;
    double shownAt_ = 0;  // unscaled time
    int lastSecondsShown_ = -1;
    int adNumber_ = 0;
    engine::ObjectRef overlay_;
    engine::ObjectRef countdown_;
    mutable std::set<std::string, std::less<>> known_;  // placements named so far
    mutable std::vector<std::string> newlyKnown_;       // to report ready at the next Poll
};

}  // namespace ads
