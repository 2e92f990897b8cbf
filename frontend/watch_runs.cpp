/*
 * Connects the two replay buttons to the current run viewer. Refresh greys each button according
 * to what the viewer holds, and a press asks the viewer to play that run. Nothing is cached here:
 * the viewer is fetched again on every call, and having none counts as having no runs.
 */
#include "frontend/watch_runs.h"

#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/runs/watch.h"
#include "platform/ui/widgets.h"

REGISTER_COMPONENT(WatchRuns);

void WatchRuns::Reflect(reflect::Builder<WatchRuns>& b) {
    b.field("WatchBestButton", &WatchRuns::WatchBestButton)
        .field("WatchLastButton", &WatchRuns::WatchLastButton);
    b.method("WatchBestRun", &WatchRuns::WatchBestRun)
        .method("WatchLastRun", &WatchRuns::WatchLastRun);
}

namespace {

void SetInteractable(const engine::ObjectRef& button, bool interactable) {
    if (auto* b = button ? button->GetComponent<ui::Button>() : nullptr)
        b->interactable = interactable;
}

}  // namespace

void WatchRuns::OnEnable() {
    Refresh();
}

void WatchRuns::Refresh() {
    runs::Viewer* viewer = runs::CurrentViewer();
    SetInteractable(WatchBestButton, viewer && viewer->Has(runs::KeptRun::Best));
    SetInteractable(WatchLastButton, viewer && viewer->Has(runs::KeptRun::Last));
}

void WatchRuns::WatchBestRun() {
    runs::Viewer* viewer = runs::CurrentViewer();
    // Success leaves at once. Otherwise the button was out of date, so the failure is logged and
    // both buttons are checked again.
    if (viewer && viewer->Watch(runs::KeptRun::Best)) return;
    engine::Debug::Log("No best run to watch");
    Refresh();
}

void WatchRuns::WatchLastRun() {
    runs::Viewer* viewer = runs::CurrentViewer();
    if (viewer && viewer->Watch(runs::KeptRun::Last)) return;
    engine::Debug::Log("No last run to watch");
    Refresh();
}
