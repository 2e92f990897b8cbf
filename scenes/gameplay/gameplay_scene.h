// The gameplay scene "SampleScene" is built in parts, one per subsystem. Each part adds its
// objects and fills in the references the others need; they run in the order below, inside one
// build, so every object exists before any creation work runs.
#pragma once

#include "platform/engine/world.h"

class GameManager;

struct GameplayScene {
    engine::World* world = nullptr;
    engine::GameObject* camera = nullptr;  // the main camera (arena)
    engine::GameObject* canvas = nullptr;  // the HUD canvas (run interface)
    // The layer of the canvas for in-run displays (bars, announcements): drawn above the
    // heads-up display and below every panel (game over, continue, pause).
    engine::GameObject* hudLayer = nullptr;
    engine::GameObject* ships[5] = {};   // the five ship objects, hidden (arena)
    GameManager* gameManager = nullptr;  // (run interface)
};

void BuildArena(GameplayScene& scene);          // camera, ships, bounds, pools
void BuildRunInterface(GameplayScene& scene);   // run controller, HUD, panels, time, missions
void BuildFight(GameplayScene& scene);          // spawner, pickups, encounters, backdrop
void BuildSound(GameplayScene& scene);          // audio levels of the scene's players
void BuildLoadingScreen(GameplayScene& scene);  // the scene loader and its loading screen
