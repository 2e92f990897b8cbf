// Guns that aim at the ship, rocks that fall toward it, and the wind-up of a launch: what each
// does with a ship, without one and during game over.
#include <cmath>

#include "fight/aim_at_ship.h"
#include "fight/enemy_bullet.h"
#include "fight/launch_windup.h"
#include "fight/minion_shoot.h"
#include "fight/mover.h"
#include "tests/game/fight_test_world.h"

namespace {

const engine::Template shot{"Shot", "Dodge", [](engine::GameObject& o) {
                                o.AddComponent<physics::Rigidbody2D>().gravityScale = 0;
                                o.AddComponent<physics::BoxCollider2D>().size = {0.1f, 0.1f};
                                o.AddComponent<EnemyBullet>().speed = 3;
                            }};
const engine::Template missile{"Missile", "Dodge", {}};

TEST(AimAtShip, PointsDownTowardTheShipWithinItsCone) {
    struct Case {
        engine::Vec2 from, to;
        float expected;
    };
    const Case cases[] = {
        {{0, 3}, {0, -3}, 0},    // straight below
        {{0, 3}, {3, 0}, 45},    // down and to the right: a left turn of the facing
        {{0, 3}, {-3, 0}, -45},  //
        {{0, 3}, {6, 3}, 55},    // level with the gun: held at the cone
        {{0, 3}, {1, 5}, 55},    // above the gun: never fires up the screen
        {{0, 3}, {0, 3}, 0},     // on the gun
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.to.x << "," << c.to.y);
        float r = AimAtShip::RotationToward(c.from, c.to, 55);
        EXPECT_NEAR(r, c.expected, 1e-3);
        if (std::fabs(c.expected) < 55 && !(c.from == c.to)) {
            engine::Vec2 down = -engine::UpFromRotation(r);
            engine::Vec2 want = (c.to - c.from).Normalized();
            EXPECT_NEAR(down.x, want.x, 1e-4);
            EXPECT_NEAR(down.y, want.y, 1e-4);
        }
    }
}

class AimTest : public FightWorld {
protected:
    // A gun at (x, 3) whose fire point aims at the ship, firing every second.
    engine::GameObject& AimedGun(float x) {
        auto& gun = world.CreateObject("Gun");
        gun.SetPosition({x, 3, 0});
        auto& point = world.CreateObject("FirePoint", "Untagged", &gun);
        point.AddComponent<AimAtShip>();
        auto& s = gun.AddComponent<MinionShoot>();
        s.firingspeed = 0.5f;
        s.setspeed = 1;
        s.bullet = &shot;
        s.firePoint = point.ref();
        return gun;
    }
};

TEST_F(AimTest, ShotsFlyAtTheShipAndAGunWithoutAShipFiresAsItFaces) {
    auto& ship = Ship({2, -3});
    AimedGun(-1);
    Run(0.6f);
    ASSERT_EQ(world.CountWithTag("Dodge"), 1);
    engine::ObjectRef s = engine::FindWithTag("Dodge");
    engine::Vec2 v = s->GetComponent<physics::Rigidbody2D>()->velocity();
    engine::Vec2 want = (engine::Vec2{2, -3} - engine::Vec2{-1, 3}).Normalized() * 3;
    EXPECT_NEAR(v.x, want.x, 1e-3);
    EXPECT_NEAR(v.y, want.y, 1e-3);
    engine::DestroyImmediate(s);

    // With the ship hidden (dead) the fire point keeps its last aim; a gun made without a ship
    // fires straight down.
    ship.SetActive(false);
    AimedGun(1);
    Run(1);
    for (auto* o : world.objects()) {
        if (!o || o->tag != "Dodge" || o->destroyed()) continue;
        engine::Vec2 d = o->GetComponent<physics::Rigidbody2D>()->velocity();
        if (o->position().x > 0.5f) {
            EXPECT_NEAR(d.x, 0, 1e-4);
        } else {
            EXPECT_NEAR(d.x, want.x, 1e-3);
        }
    }
}

TEST_F(AimTest, RockFallsTowardWhereTheShipWasAndOnStraightWithoutOne) {
    struct Case {
        bool withShip;
        float expectedX;  // where it crosses the ship's line (y = -3)
    };
    for (const Case c : {Case{true, 1.5f}, Case{false, -1}}) {
        SCOPED_TRACE(c.withShip);
        auto* ship = c.withShip ? &Ship({1.5f, -3}) : nullptr;
        auto& rock = world.CreateObject("Rock", "Dodge");
        rock.SetPosition({-1, 5, 0});
        auto& m = rock.AddComponent<Mover>();
        m.speed = 2;
        m.towardShip = true;
        Frames(1);
        if (ship) ship->SetPosition({-2, -3, 0});  // moving away later does not steer it
        Run(3.98f);                                // 8 units down at 2 per second
        EXPECT_NEAR(rock.position().y, -3, 0.05f);
        EXPECT_NEAR(rock.position().x, c.expectedX, 0.05f);
        engine::DestroyImmediate(rock.ref());
        if (ship) engine::DestroyImmediate(ship->ref());
    }
}

class WindupTest : public FightWorld {
protected:
    engine::GameObject& Charge(engine::Vec2 at, float windup = 0.6f) {
        auto& o = world.CreateObject("Charge");
        o.SetPosition({at, 0});
        auto& w = o.AddComponent<LaunchWindup>();
        w.launch = &missile;
        w.windup = windup;
        return o;
    }
};

TEST_F(WindupTest, ChargeSwellsForItsWindupThenLaunchesOnceAndGoes) {
    auto& charge = Charge({0.5f, 1});
    charge.SetRotation(20);
    Frames(1);
    const float first = charge.localScale().x;
    EXPECT_LT(first, 0.5f);
    Run(0.5f);
    EXPECT_EQ(world.CountWithTag("Dodge"), 0);  // not yet
    EXPECT_GT(charge.localScale().x, first);
    Run(0.15f);
    ASSERT_EQ(world.CountWithTag("Dodge"), 1);
    engine::ObjectRef m = engine::FindWithTag("Dodge");
    EXPECT_NEAR(m->position().x, 0.5f, 1e-4);
    EXPECT_NEAR(m->rotation(), 20, 1e-3);
    Run(1);
    EXPECT_EQ(world.CountWithTag("Dodge"), 1);     // launched once
    EXPECT_EQ(world.CountWithTag("Untagged"), 0);  // the charge has gone
}

TEST_F(WindupTest, ChargeRidesWithItsBossAndHoldsDuringGameOver) {
    auto& boss = world.CreateObject("Boss", "BossEnemy");
    boss.SetPosition({0, 2, 0});
    auto& charge = Charge({0.4f, 1.2f});
    Frames(1);
    boss.SetPosition({1, 2, 0});
    Frames(1);
    EXPECT_NEAR(charge.position().x, 1.4f, 1e-4);  // keeps its place on the boss
    EXPECT_NEAR(charge.position().y, 1.2f, 1e-4);

    GameManager::gameover = true;
    Run(2);
    EXPECT_EQ(world.CountWithTag("Dodge"), 0);
    GameManager::gameover = false;
    Run(0.7f);
    EXPECT_EQ(world.CountWithTag("Dodge"), 1);

    // A boss farther than the charge's reach is not its carrier.
    auto& lone = Charge({0, -2});
    Frames(1);
    boss.SetPosition({-1, 2, 0});
    Frames(1);
    EXPECT_NEAR(lone.position().x, 0, 1e-4);
}

}  // namespace
