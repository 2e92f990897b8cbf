/*
 * Holds the advert reports of a service in a queue and fans them out to listeners. The Report
 * methods and QueueReport just append, so no handler runs inside the call that caused a report.
 * Poll takes the whole queue and calls the matching handler for each report. The queue and the
 * listener list belong to one service object, so installing another with SetCurrent carries
 * neither across.
 */
#include "platform/ads/ad_service.h"

#include <algorithm>
#include <utility>

#include "platform/ads/scripted_ads.h"

namespace ads {

namespace {
ScriptedAds& BuiltIn() {
    static ScriptedAds service;
    return service;
}
Service* current = nullptr;
}  // namespace

Service& Current() {
    return current ? *current : BuiltIn();
}

// The installed service must outlive its use here, or be replaced first. A reference taken from
// Current earlier still points at the old one.
void SetCurrent(Service* service) {
    current = service;
}

void Service::AddListener(engine::Component& owner, Listener& listener) {
    // The pair is compared, so one listener added under two owners hears each report twice.
    for (auto& e : listeners_)
        if (e.listener == &listener && e.owner.get() == &owner) return;  // once is enough
    listeners_.push_back({engine::ComponentRef<engine::Component>(&owner), &listener});
}

size_t Service::listenerCount() const {
    // Entries of destroyed owners stay listed until Poll next delivers a report, so they are
    // filtered out here.
    return static_cast<size_t>(std::count_if(listeners_.begin(), listeners_.end(),
                                             [](const Entry& e) { return e.owner.get(); }));
}

void Service::ReportReady(const std::string& placement) {
    // Failed is a filler: Poll passes the result on for Finished reports alone.
    queue_.push_back({Kind::Ready, placement, ShowResult::Failed});
}
void Service::ReportError(const std::string& message) {
    queue_.push_back({Kind::Error, message, ShowResult::Failed});
}
void Service::ReportStarted(const std::string& placement) {
    queue_.push_back({Kind::Started, placement, ShowResult::Failed});
}
void Service::ReportFinished(const std::string& placement, ShowResult result) {
    queue_.push_back({Kind::Finished, placement, result});
}

std::vector<Service::QueuedReport> Service::queuedReports() const {
    std::vector<QueuedReport> out;
    for (const Report& r : queue_)
        out.push_back({static_cast<uint8_t>(r.kind), r.text, static_cast<uint8_t>(r.result)});
    return out;
}

void Service::QueueReport(const QueuedReport& report) {
    // The range check comes before the casts: kinds 0 to 3 and results 0 to 2 pass, and kind 4 is
    // dropped silently.
    if (report.kind > static_cast<uint8_t>(Kind::Finished) ||
        report.result > static_cast<uint8_t>(ShowResult::Finished))
        return;
    queue_.push_back(
        {static_cast<Kind>(report.kind), report.text, static_cast<ShowResult>(report.result)});
}

void Service::Poll() {
    // A listener's handler may queue reports or register listeners: deliver what was queued
    // before, to the listeners present when each report is delivered.
    auto reports = std::move(queue_);
    queue_.clear();
    for (const Report& r : reports) {
        listeners_.erase(std::remove_if(listeners_.begin(), listeners_.end(),
                                        [](const Entry& e) { return !e.owner.get(); }),
                         listeners_.end());
        // A handler may call AddListener, which can reallocate listeners_, so the loop walks a
        // copy.
        auto targets = listeners_;
        for (const Entry& e : targets) {
            if (!e.owner.get()) continue;  // destroyed by an earlier handler
            switch (r.kind) {
                case Kind::Ready:
                    e.listener->OnAdReady(r.text);
                    break;
                case Kind::Error:
                    e.listener->OnAdError(r.text);
                    break;
                case Kind::Started:
                    e.listener->OnAdStarted(r.text);
                    break;
                case Kind::Finished:
                    e.listener->OnAdFinished(r.text, r.result);
                    break;
            }
        }
    }
}

}  // namespace ads
