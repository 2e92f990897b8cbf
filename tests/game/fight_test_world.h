// A small headless world for the fight's tests: physics, a ship stand-in and the run's
// shared values reset to the start of a run.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "fight/boss_fight.h"
#include "fight/fight_director.h"
#include "fight/magnet_script.h"
#include "fight/mini_boss.h"
#include "platform/engine/game_object.h"
#include "platform/engine/random.h"
#include "platform/engine/time.h"
#include "platform/engine/world.h"
#include "platform/physics/box_collider2d.h"
#include "platform/physics/physics2d.h"
#include "platform/physics/rigidbody2d.h"
#include "run/game_manager.h"
#include "tests/game/headless_world_test.h"

class FightWorld : public HeadlessWorldTest {
protected:
    void SetUp() override {
        HeadlessWorldTest::SetUp();
        engine::Random::InitState(1);
        GameManager::savedPlayer = 1;
        GameManager::PlayerHealth = 100;
        GameManager::damage = 10;
        GameManager::damage1 = 15;
        GameManager::damage2 = 20;
        GameManager::damage3 = 15;
        GameManager::damage4 = 15;
    }
    void TearDown() override {
        HeadlessWorldTest::TearDown();
        // Leave the shared values as a fresh program has them for the tests that follow.
        engine::Time::timeScale = 1;
        reflect::ResetSharedFields();
    }

    // A trigger body that can touch things: dynamic, no gravity.
    // Objects made outside a build are live at once, so the body is refreshed after
    // configuring it.
    static void Body(engine::GameObject& o, engine::Vec2 size = {0.5f, 0.5f}) {
        o.AddComponent<physics::Rigidbody2D>().gravityScale = 0;
        auto& box = o.AddComponent<physics::BoxCollider2D>();
        box.SetSize(size);
        if (auto* p = physics::Physics2D::Of(engine::World::current)) p->RefreshBodyType(o);
    }
    engine::GameObject& Ship(engine::Vec2 at, const std::string& tag = "Player") {
        auto& o = world.CreateObject("Ship", tag);
        o.SetPosition({at, 0});
        Body(o);
        return o;
    }
    // A player bullet, placed at once where it touches.
    engine::GameObject& PlayerBullet(engine::Vec2 at, const std::string& tag = "Shootable") {
        auto& o = world.CreateObject("Bullet", tag);
        o.SetPosition({at, 0});
        Body(o, {0.1f, 0.2f});
        return o;
    }
    // Runs frames until `seconds` of game time have passed.
    void Run(float seconds, float dt = 1.f / 60.f) {
        double end = engine::Time::time + seconds - 1e-6;
        while (engine::Time::time < end) world.Frame(dt);
    }
};
