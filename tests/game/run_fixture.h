// A loaded gameplay scene with a fresh store and a scripted ad service, driven frame by frame.
#pragma once

#include <gtest/gtest.h>

#include "missions/mission_manager.h"
#include "platform/ads/scripted_ads.h"
#include "platform/device/device.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/reflect.h"
#include "platform/engine/time.h"
#include "platform/engine/world.h"
#include "platform/physics/physics2d.h"
#include "platform/prefs/current.h"
#include "platform/prefs/memory_store.h"
#include "platform/ui/widgets.h"
#include "run/game_manager.h"
#include "run/pause_menu.h"
#include "scenes/scenes.h"
#include "services/rewarded_ads_button.h"

class RunSceneTest : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.f / 60.f;

    void SetUp() override {
        engine::Time::timeScale = 1;
        engine::Time::fixedDeltaTime = 0.02f;
        engine::Debug::sink = nullptr;
        engine::Debug::ClearLines();
        prefs::SetCurrent(&store);
        ads::SetCurrent(&adService);
        device::ResetRequests();
        reflect::ResetSharedFields();  // every component's shared fields as at start-up
        GameManager::PlayerHealth = GameManager::maxHealth = 100;
        if (!world.physics) world.physics = std::make_unique<physics::Physics2D>(world);
        engine::World::current = &world;
        RegisterScenes();
    }

    void TearDown() override {
        world.UnloadScene();
        engine::World::current = nullptr;
        prefs::SetCurrent(nullptr);
        ads::SetCurrent(nullptr);
        engine::Time::timeScale = 1;
        engine::Time::fixedDeltaTime = 0.02f;
    }

    // Loads the gameplay scene; a run needs a ship's health, which the ships set when they are
    // in the build and the test sets otherwise.
    void Load(float health = 100) {
        ASSERT_TRUE(world.LoadSceneNow("SampleScene"));
        GameManager::PlayerHealth = GameManager::maxHealth = health;
    }

    void Frames(int n = 1, float dt = kFrame) {
        for (int i = 0; i < n; ++i) {
            adService.Poll();
            world.Frame(dt);
        }
    }
    // Frames of `dt` real seconds until `seconds` have passed.
    void Wait(float seconds, float dt = kFrame) {
        Frames(static_cast<int>(seconds / dt + 0.5f), dt);
    }

    GameManager& gm() { return *world.Find<GameManager>(); }
    MissionManager& missions() { return *world.Find<MissionManager>(); }
    static bool Shown(engine::ObjectRef o) { return o && o->activeInHierarchy(); }
    static std::string TextOf(engine::ObjectRef o) {
        auto* t = o ? o->GetComponent<ui::Text>() : nullptr;
        return t ? t->text : std::string("<no text>");
    }
    // Clicks the button on the object named `name` under `root`.
    static bool Click(engine::GameObject& root, const std::string& name) {
        if (root.name == name)
            if (auto* b = root.GetComponent<ui::Button>()) {
                b->Click();
                return true;
            }
        for (auto& child : root.children())
            if (child && Click(*child, name)) return true;
        return false;
    }

    prefs::MemoryStore store;
    ads::ScriptedAds adService;
    // One world for every test, as in the game: handles kept by the engine between scenes
    // (the cached main camera) stay valid only within one world.
    static inline engine::World world;
};
