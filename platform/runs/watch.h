// Watching a kept run: the menu asks the program's viewer, which the window installs (none
// where nothing can show a replay, as in the browser and headless). The window shows the
// replay view once the frame that asked is over, and comes back to where the player was.
#pragma once

namespace runs {

enum class KeptRun { Best, Last };

class Viewer {
public:
    virtual ~Viewer() = default;
    // Whether such a run is kept (and reads).
    virtual bool Has(KeptRun run) = 0;
    // Shows it; false when there is none.
    virtual bool Watch(KeptRun run) = 0;
};

// Does not take ownership; null: none.
void SetViewer(Viewer* viewer);
Viewer* CurrentViewer();

}  // namespace runs
