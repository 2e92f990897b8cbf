// A headless world with physics for the game's unit tests, at the start of a program run: its
// time, and every component's shared fields as they were at start-up.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "platform/engine/game_object.h"
#include "platform/engine/reflect.h"
#include "platform/engine/time.h"
#include "platform/engine/world.h"
#include "platform/physics/physics2d.h"

class HeadlessWorldTest : public ::testing::Test {
protected:
    void SetUp() override {
        reflect::ResetSharedFields();  // the components' class-wide state of a fresh run
        engine::Time::timeScale = 1;
        engine::Time::fixedDeltaTime = 0.02f;
        world.physics = std::make_unique<physics::Physics2D>(world);
        engine::World::current = &world;
    }
    void TearDown() override {
        world.UnloadScene();
        engine::World::current = nullptr;
    }
    void Frames(int n, float dt = 1.f / 60.f) {
        for (int i = 0; i < n; ++i) world.Frame(dt);
    }

    engine::World world;
};
