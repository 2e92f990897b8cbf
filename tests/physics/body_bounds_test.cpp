// The physics layer never hands Box2D a position, angle or speed it would abort on: such a value
// leaves the body as it was and says so in the log.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/time.h"
#include "platform/engine/world.h"
#include "platform/physics/box_collider2d.h"
#include "platform/physics/physics2d.h"
#include "platform/physics/rigidbody2d.h"

namespace {

using engine::World;

class BodyBounds : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Time::timeScale = 1;
        engine::Time::fixedDeltaTime = 0.02f;
        world.physics = std::make_unique<physics::Physics2D>(world);
        World::current = &world;
        engine::Debug::ClearLines();
    }
    void TearDown() override {
        world.UnloadScene();
        World::current = nullptr;
    }
    World world;
};

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

TEST_F(BodyBounds, UnplaceablePositionsLeaveTheBodyWhereItWas) {
    auto& ship = world.CreateObject("ship");
    auto& body = ship.AddComponent<physics::Rigidbody2D>();
    body.gravityScale = 0;
    ship.AddComponent<physics::BoxCollider2D>();
    ship.SetPosition({1, 2, 0});
    world.Frame(0.02f);
    for (const engine::Vec3 at : {engine::Vec3{kInf, 0, 0}, engine::Vec3{0, kNaN, 0},
                                  engine::Vec3{1e30f, 0, 0}, engine::Vec3{0, -2e6f, 0}}) {
        ship.SetPosition(at);
        world.Frame(0.02f);
        // Gravity still pulls it (the scale is taken when the body is made), a little a frame.
        EXPECT_FLOAT_EQ(body.position().x, 1);
        EXPECT_NEAR(body.position().y, 2, 0.5);
    }
    body.MovePosition({kNaN, 0});
    world.Frame(0.02f);
    EXPECT_FLOAT_EQ(body.position().x, 1);
    EXPECT_TRUE(
        engine::Debug::Contains("physics: ship is beyond the physics world; its body stays"));

    // A body made far out starts at the origin instead.
    auto& far = world.CreateObject("far");
    far.SetPosition({kInf, kInf, 0});
    auto& farBody = far.AddComponent<physics::Rigidbody2D>();
    far.AddComponent<physics::BoxCollider2D>();
    world.Frame(0.02f);
    EXPECT_TRUE(std::isfinite(farBody.position().x));
}

TEST_F(BodyBounds, UnusableSpeedsAreIgnored) {
    auto& ship = world.CreateObject("ship");
    auto& body = ship.AddComponent<physics::Rigidbody2D>();
    body.gravityScale = 0;
    ship.AddComponent<physics::BoxCollider2D>();
    body.SetVelocity({3, 0});
    for (const engine::Vec2 v :
         {engine::Vec2{kInf, 0}, engine::Vec2{0, kNaN}, engine::Vec2{1e30f, 0}})
        body.SetVelocity(v);
    body.SetAngularVelocity(kNaN);
    world.Frame(0.02f);
    EXPECT_FLOAT_EQ(body.velocity().x, 3);
    EXPECT_NEAR(body.velocity().y, 0, 0.5);
    EXPECT_TRUE(std::isfinite(body.angularVelocity()));
    EXPECT_TRUE(engine::Debug::Contains("physics: ship was given an unusable velocity"));
}

}  // namespace
