/*
 * Hands replay::RunHooks three functions: one recognises the run's scene, one starts a run, and
 * one reads its figures from GameManager's statics.
 */
#include "run/run_recording.h"

#include <algorithm>

#include "platform/engine/world.h"
#include "platform/recording/run_hooks.h"
#include "run/game_manager.h"

namespace {

constexpr const char* kRunScene = "SampleScene";

bool IsRunScene(std::string_view scene) {
    return scene == kRunScene;
}

// As the menu's play button starts a run, but at once.
bool StartRun(engine::World& world) {
    // Cleared before the load, because these statics outlive a scene change.
    GameManager::score = 0;
    GameManager::StarsNow = 0;
    GameManager::banked.StarsNow = 0;
    return world.LoadSceneNow(kRunScene);
}

replay::RunFigures Figures() {
    replay::RunFigures f;
    f.score = GameManager::score;
    f.stars = GameManager::StarsNow;
    f.gems = GameManager::GemsNow;
    // A savedPlayer of 0 or less counts as ship 1, so the index stays at 0 or above; 3 gives 2.
    f.ship = std::max(GameManager::savedPlayer, 1) - 1;  // ships are numbered from 1
    return f;
}

}  // namespace

void RegisterRunRecording() {
    replay::RunHooks::isRunScene = &IsRunScene;
    replay::RunHooks::startRun = &StartRun;
    replay::RunHooks::figures = &Figures;
}
