// WATCH BEST RUN and WATCH LAST RUN on the statistics panel: each plays a kept run again in the
// replay view, and the way out of it comes back to this panel. A button is greyed out while no
// such run is kept. (The menu has them only where the program can show a replay.)
#pragma once

#include "platform/engine/component.h"

class WatchRuns : public engine::Component {
    COMPONENT(WatchRuns)
public:
    static void Reflect(reflect::Builder<WatchRuns>& b);

    engine::ObjectRef WatchBestButton, WatchLastButton;

    // The panel is shown: the buttons follow the runs kept (a run may have ended since).
    void OnEnable() override;

    void WatchBestRun();
    void WatchLastRun();

private:
    void Refresh();
};
