#include "scenes/scenes.h"

#include "platform/ads/house_ad_film.h"
#include "platform/engine/world.h"
#include "platform/replay/to_scenario.h"
#include "run/run_recording.h"
#include "scenes/ads/house_film.h"
#include "scenes/gameplay/gameplay_scene.h"
#include "scenes/menu/menu_scene.h"
#include "scenes/online/online_scene.h"
#include "scenes/sound/game_sounds.h"
#include "services/interstitial.h"
#include "services/run_tickets.h"

namespace {

void BuildGameplayScene(engine::World& world) {
    GameplayScene scene;
    scene.world = &world;
    BuildArena(scene);
    BuildRunInterface(scene);
    BuildFight(scene);
    BuildSound(scene);
    BuildLoadingScreen(scene);
}

// Where a run ended, as a recording converted into a scenario expects it; the online board's
// address and codes stay out of such a file.
void RegisterConvertedRunChecks() {
    replay::ScenarioHooks::endPaths = {"GameManager.score",           "GameManager.StarsNow",
                                       "GameManager.GemsNow",         "GameManager.PlayerHealth",
                                       "GameManager.gameover",        "GameManager.bosseskilled",
                                       "GameManager.minibosseskilled"};
    replay::ScenarioHooks::leftOut = {"LeaderboardDatabase."};
}

}  // namespace

void RegisterScenes() {
    SynthesizeGameSounds();
    ads::SetHouseAdFilmMaker([] { return MakeHouseAdFilm(); });
    ads::SetHouseAdPlacementsWithoutReward({kLevelCompletePlacement});
    // Build order: the menu first, the gameplay scene, then the social login scene.
    engine::World::RegisterScene({"MainMenu", 0, BuildMainMenu});
    engine::World::RegisterScene({"SampleScene", 1, BuildGameplayScene});
    engine::World::RegisterScene({"01_MainMenu", 2, BuildOnlineScene});
    RegisterRunRecording();
    run_tickets::Install();
    RegisterConvertedRunChecks();
}
