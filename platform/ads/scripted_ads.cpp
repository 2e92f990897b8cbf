/*
 * Keeps a set of ready placements and a log of show requests, and reports through the base queue,
 * so listeners hear nothing until Poll.
 */
#include "platform/ads/scripted_ads.h"

#include <utility>

namespace ads {

void ScriptedAds::Initialize(const std::string& gameId, bool testMode) {
    gameId_ = gameId;
    testMode_ = testMode;
    ++initializeCount_;
}

bool ScriptedAds::IsReady(const std::string& placement) const {
    return ready_.count(placement) > 0;
}

void ScriptedAds::Show(const std::string& placement) {
    shownSinceCheck_.push_back(placement);
    lastShown_ = placement;
    // The request is logged even when the placement is not ready; it then yields no report.
    if (!onlyWhenTold_ && IsReady(placement)) ReportStarted(placement);
}

void ScriptedAds::MakeReady(const std::string& placement) {
    ready_.insert(placement);
    ReportReady(placement);
}

void ScriptedAds::End(ShowResult result) {
    ReportFinished(lastShown_, result);
}

void ScriptedAds::Report(const QueuedReport& report) {
    // Kind 0 is Ready; IsReady answers true at once, before the report is delivered.
    if (report.kind == 0) ready_.insert(report.text);
    QueueReport(report);
}

std::vector<std::string> ScriptedAds::TakeShown() {
    return std::exchange(shownSinceCheck_, {});
}

}  // namespace ads
