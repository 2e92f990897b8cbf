// An ad service for tests and scenarios: placements become ready and adverts end when the test
// says so, and every show request is recorded.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "platform/ads/ad_service.h"

namespace ads {

class ScriptedAds final : public Service {
public:
    void Initialize(const std::string& gameId, bool testMode) override;
    bool IsReady(const std::string& placement) const override;
    void Show(const std::string& placement) override;

    // The service reports that `placement` can be shown; IsReady answers true from now on.
    void MakeReady(const std::string& placement);
    // The advert on screen ends: reported with the placement last asked to show.
    void End(ShowResult result);
    // A report as the service makes it (a replay gives back the recorded ones): a ready
    // placement is ready from now on.
    void Report(const QueuedReport& report);
    // From now on it reports only what it is told: a show starts no advert by itself.
    void ReportOnlyWhenTold(bool on) { onlyWhenTold_ = on; }
    // Show requests since the last call, oldest first.
    std::vector<std::string> TakeShown();

    int initializeCount() const { return initializeCount_; }
    const std::string& gameId() const { return gameId_; }
    bool testMode() const { return testMode_; }
    const std::string& lastShown() const { return lastShown_; }

private:
    std::set<std::string, std::less<>> ready_;
    std::vector<std::string> shownSinceCheck_;
    std::string lastShown_;
    std::string gameId_;
    bool testMode_ = false;
    int initializeCount_ = 0;
    bool onlyWhenTold_ = false;
};

}  // namespace ads
