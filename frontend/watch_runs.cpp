#include "frontend/watch_runs.h"

#include <vector>

#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/runs/run_library.h"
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
    runs::RunLibrary* library = runs::Current();
    SetInteractable(WatchBestButton, library && library->HasBestRun());
    SetInteractable(WatchLastButton, library && library->HasLastRun());
}

void WatchRuns::WatchBestRun() {
    std::vector<uint8_t> recording;
    runs::RunLibrary* library = runs::Current();
    if (library && library->BestRun(&recording) && runs::Watch(std::move(recording))) return;
    engine::Debug::Log("No best run to watch");
    Refresh();
}

void WatchRuns::WatchLastRun() {
    std::vector<uint8_t> recording;
    runs::RunLibrary* library = runs::Current();
    if (library && library->LastRun(&recording) && runs::Watch(std::move(recording))) return;
    engine::Debug::Log("No last run to watch");
    Refresh();
}
