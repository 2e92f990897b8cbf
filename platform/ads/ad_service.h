// The advertising service as the game uses it: initialise, register a listener, ask whether a
// placement is ready, show it. Outcomes come back only as reports to the listeners, queued and
// delivered on the main thread by Poll() (once per frame, before the world's frame). A listener
// belongs to a component: once that component's object is gone (its scene ended) it gets no
// more reports.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/component.h"

namespace ads {

enum class ShowResult { Failed = 0, Skipped = 1, Finished = 2 };

class Listener {
public:
    virtual ~Listener() = default;
    virtual void OnAdReady(const std::string& /*placement*/) {}
    virtual void OnAdError(const std::string& /*message*/) {}
    virtual void OnAdStarted(const std::string& /*placement*/) {}
    virtual void OnAdFinished(const std::string& /*placement*/, ShowResult /*result*/) {}
};

class Service {
public:
    virtual ~Service() = default;

    // Prepares adverts for the game; calling it again is harmless.
    virtual void Initialize(const std::string& gameId, bool testMode) = 0;
    virtual bool IsReady(const std::string& placement) const = 0;
    // The advert plays over the game; the outcome comes back as reports.
    virtual void Show(const std::string& placement) = 0;

    // `owner` is the component that listens (usually the listener itself): reports stop when
    // its object is destroyed. Listeners are never removed otherwise.
    void AddListener(engine::Component& owner, Listener& listener);
    template <class T>
    void AddListener(T& componentAndListener) {
        AddListener(static_cast<engine::Component&>(componentAndListener),
                    static_cast<Listener&>(componentAndListener));
    }

    // Delivers the queued reports to the listeners whose component still exists.
    virtual void Poll();

    size_t listenerCount() const;  // listeners still alive

    // Reports queued and not yet delivered (a recorded run begins with them).
    struct QueuedReport {
        uint8_t kind = 0;  // ready, error, started, finished
        std::string text;
        uint8_t result = 0;  // ShowResult, for finished
    };
    std::vector<QueuedReport> queuedReports() const;
    void QueueReport(const QueuedReport& report);

protected:
    void ReportReady(const std::string& placement);
    void ReportError(const std::string& message);
    void ReportStarted(const std::string& placement);
    void ReportFinished(const std::string& placement, ShowResult result);

private:
    struct Entry {
        engine::ComponentRef<engine::Component> owner;
        Listener* listener;
    };
    enum class Kind { Ready, Error, Started, Finished };
    struct Report {
        Kind kind;
        std::string text;
        ShowResult result = ShowResult::Failed;
    };
    std::vector<Entry> listeners_;
    std::vector<Report> queue_;
};

// The service the game uses; until one is installed, a scripted service (nothing is shown).
Service& Current();
// Does not take ownership; nullptr restores the built-in one.
void SetCurrent(Service* service);

}  // namespace ads
