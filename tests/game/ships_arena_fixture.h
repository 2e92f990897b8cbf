// The arena part of the gameplay scene, built on its own, for the ships' unit tests.
#pragma once

#include <string_view>

#include "arena/object_pooler.h"
#include "fight/boss_fight.h"
#include "fight/magnet_script.h"
#include "fight/mini_boss.h"
#include "platform/device/device.h"
#include "platform/input/input.h"
#include "platform/prefs/current.h"
#include "run/game_manager.h"
#include "scenes/gameplay/gameplay_scene.h"
#include "scenes/sound/game_sounds.h"
#include "ships/player_ship.h"
#include "tests/game/headless_world_test.h"

class ArenaTest : public HeadlessWorldTest {
protected:
    void SetUp() override {
        HeadlessWorldTest::SetUp();
        engine::Time::time = 0;
        engine::Screen::width = 1080;
        engine::Screen::height = 1920;
        input::Input::ClearTouch();
        prefs::Current().Clear();
        device::ResetRequests();
    }
    // Builds the arena; call after setting stored values and the screen.
    void Build() {
        SynthesizeGameSounds();  // as the game does before any scene is built
        scene.world = &world;
        world.BeginBuild();
        BuildArena(scene);
        world.EndBuild();
        world.RunPendingStarts();
    }
    // Shows ship `number` (1 to 5) as the run controller does, and runs its scene start.
    ShipBase& Show(int number) {
        GameManager::savedPlayer = number;
        engine::GameObject* o = scene.ships[number - 1];
        o->SetActive(true);
        world.RunPendingStarts();
        return *Ship(number);
    }
    ShipBase* Ship(int number) const { return scene.ships[number - 1]->GetComponent<ShipBase>(); }
    ObjectPooler& Pool() const { return *ObjectPooler::SharedInstance.get(); }
    int Shown(std::string_view tag) const { return world.CountWithTag(tag); }

    GameplayScene scene;
};
