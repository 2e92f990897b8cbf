/*
 * Holds one program-wide viewer pointer, unowned and null until one is installed.
 */
#include "platform/runs/watch.h"

namespace runs {

namespace {
Viewer* installed = nullptr;
}

void SetViewer(Viewer* viewer) {
    installed = viewer;
}

Viewer* CurrentViewer() {
    return installed;
}

}  // namespace runs
