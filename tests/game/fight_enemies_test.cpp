// The chaser's target rules, homing steering, the enemy bullet's launch, the minion's star
// drop and the star magnet's shared flag.
#include "arena/object_pooler.h"
#include "fight/bullet_boss.h"
#include "fight/enemy_ai.h"
#include "fight/enemy_bullet.h"
#include "fight/fight_effects.h"
#include "fight/homing.h"
#include "fight/homing_steering.h"
#include "fight/magnet_script.h"
#include "fight/mini_boss_homing.h"
#include "fight/minion_script.h"
#include "tests/game/fight_test_world.h"

namespace {

class EnemiesTest : public FightWorld {
protected:
    engine::GameObject& Chaser(engine::Vec2 at, float speed = 2) {
        auto& o = world.CreateObject("Chaser", "Enemy");
        o.SetPosition({at, 5});
        Body(o);
        o.AddComponent<EnemyAI>().speed = speed;
        return o;
    }
};

TEST_F(EnemiesTest, ChaserFliesAtTheShipOfTheSavedNumber) {
    struct Case {
        int savedPlayer;
        const char* shipTag;
        bool moves;
    };
    const Case cases[] = {{0, "Player", true},  {1, "Player", true},  {3, "Player3", true},
                          {5, "Player5", true}, {2, "Player", false}, {6, "Player", false},
                          {-1, "Player", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.savedPlayer);
        GameManager::savedPlayer = c.savedPlayer;
        auto& ship = Ship({0, -3}, c.shipTag);
        auto& chaser = Chaser({0, 3});
        Frames(30);  // half a second at 2 units per second, moved in the physics steps
        float y = chaser.position().y;
        if (c.moves)
            EXPECT_NEAR(y, 2.1f, 0.1f);
        else
            EXPECT_FLOAT_EQ(y, 3.0f);
        engine::DestroyImmediate(ship.ref());
        engine::DestroyImmediate(chaser.ref());
    }
}

TEST_F(EnemiesTest, ChaserStopsOnTheTargetAndKeepsAHiddenShip) {
    auto& ship = Ship({1, 1});
    auto& chaser = Chaser({1, 1});
    chaser.SetPosition({1, 1, 0});  // exactly on the ship (all three coordinates)
    Frames(10);
    EXPECT_FLOAT_EQ(chaser.position().x, 1);
    EXPECT_FLOAT_EQ(chaser.position().y, 1);

    ship.SetPosition({1, -2, 0});
    Frames(2);
    ship.SetActive(false);  // dead, waiting for a respawn: still the target
    Frames(120);
    EXPECT_NEAR(chaser.position().y, -2, 1e-3);
    EXPECT_TRUE(chaser.GetComponent<EnemyAI>()->target == ship.ref());
}

TEST_F(EnemiesTest, ChaserMadeDuringGameOverNeverFindsATarget) {
    Ship({0, -3});
    GameManager::gameover = true;
    auto& chaser = Chaser({0, 3});
    Frames(2);
    GameManager::gameover = false;
    Frames(30);
    EXPECT_FALSE(chaser.GetComponent<EnemyAI>()->target);
    EXPECT_FLOAT_EQ(chaser.position().y, 3);
}

TEST(HomingSteering, TurnIsZeroOnTheNoseAndFullSideOn) {
    engine::Vec2 nose{0, -1};
    EXPECT_FLOAT_EQ(fight::HomingTurn(nose, {0, -1}), 0);
    EXPECT_FLOAT_EQ(fight::HomingTurn(nose, {1, 0}), -1);  // target to the right
    EXPECT_FLOAT_EQ(fight::HomingTurn(nose, {-1, 0}), 1);  // target to the left
    EXPECT_NEAR(fight::HomingTurn(nose, {0.7071f, -0.7071f}), -0.7071f, 1e-4);
}

// The three homing components share one steering rule.
template <class C>
class HomingKinds : public FightWorld {};
using Kinds = ::testing::Types<Homing, MiniBossHoming, Bullet_Boss>;
TYPED_TEST_SUITE(HomingKinds, Kinds);

TYPED_TEST(HomingKinds, NoseOnTargetFliesStraightSideOnTurnsAtRotateSpeed) {
    auto& ship = this->Ship({0, -3});
    auto make = [&](engine::Vec2 at) -> TypeParam& {
        auto& o = this->world.CreateObject("Homer", "Enemy");
        o.SetPosition({at, 0});
        this->Body(o, {0.1f, 0.1f});
        auto& h = o.template AddComponent<TypeParam>();
        h.speed = 2;
        h.rotateSpeed = 90;
        return h;
    };
    auto& straight = make({0, 3});  // nose (down) points at the ship
    auto& sideOn = make({-3, -3});  // ship straight to its left... to its right, side-on
    this->Frames(1);
    auto* rbStraight = straight.gameObject().template GetComponent<physics::Rigidbody2D>();
    auto* rbSide = sideOn.gameObject().template GetComponent<physics::Rigidbody2D>();
    EXPECT_NEAR(rbStraight->angularVelocity(), 0, 1e-3);
    EXPECT_NEAR(rbStraight->velocity().y, -2, 1e-4);
    EXPECT_NEAR(rbSide->angularVelocity(), 90, 1e-3);  // turns toward +x (counter-clockwise)
    EXPECT_NEAR(rbSide->velocity().y, -2, 1e-4);

    // During game over nothing is set: the body keeps its last motion.
    GameManager::gameover = true;
    rbSide->SetVelocity({0.5f, 0.5f});
    this->Frames(1);
    EXPECT_NEAR(rbSide->velocity().x, 0.5f, 1e-4);
    (void)ship;
}

TEST_F(EnemiesTest, EnemyBulletFliesDownItsFacing) {
    auto& o = world.CreateObject("Shot", "Dodge");
    Body(o);
    o.AddComponent<EnemyBullet>().speed = 3;
    Frames(1);
    auto* rb = o.GetComponent<physics::Rigidbody2D>();
    EXPECT_NEAR(rb->velocity().x, 0, 1e-5);
    EXPECT_NEAR(rb->velocity().y, -3, 1e-5);
}

TEST_F(EnemiesTest, ShotMinionDropsAStarAndHidesTheBullet) {
    // A pool of one star that cannot grow.
    static const engine::Template starTemplate{"Star", "Star", [](engine::GameObject& o) {
                                                   o.AddComponent<physics::Rigidbody2D>();
                                                   o.AddComponent<physics::BoxCollider2D>();
                                               }};
    auto& pool = world.CreateObject("Pools").AddComponent<ObjectPooler>();
    pool.itemsToPool.push_back({1, &starTemplate, false});
    auto& minion = world.CreateObject("Minion", "Enemy");
    minion.SetPosition({1, 2, 0});
    Body(minion);
    minion.AddComponent<MinionScript>();
    Frames(1);
    auto& bullet = PlayerBullet({1, 2});
    Frames(2);
    EXPECT_FALSE(bullet.activeSelf());
    ASSERT_EQ(world.CountWithTag("Star"), 1);
    engine::GameObject* star = engine::FindWithTag("Star").get();
    EXPECT_NEAR(star->position().x, 1, 0.05f);
    EXPECT_NEAR(star->position().y, 2, 0.05f);

    // The pool is used up: a second minion shot drops nothing, and nothing fails.
    auto& second = world.CreateObject("Minion", "Enemy");
    second.SetPosition({-1, 0, 0});
    Body(second);
    second.AddComponent<MinionScript>();
    Frames(1);
    PlayerBullet({-1, 0});
    Frames(2);
    EXPECT_EQ(world.CountWithTag("Star"), 1);
}

class MagnetTest : public FightWorld {
protected:
    engine::GameObject& MakeStar(engine::Vec2 at) {
        auto& o = world.CreateObject("Star", "Star");
        o.SetPosition({at, 0});
        Body(o, {0.3f, 0.3f});
        o.AddComponent<MagnetScript>();
        return o;
    }
    engine::GameObject& Magnet(engine::Vec2 at) {
        auto& o = world.CreateObject("StarMagnet", "StarMagnet");
        o.SetPosition({at, 0});
        o.AddComponent<physics::BoxCollider2D>().size = {1, 1};
        return o;
    }
};

TEST_F(MagnetTest, OneSharedFlagDrawsEveryStarThatTouchedTheMagnet) {
    auto& ship = Ship({0, -4});
    auto& magnet = Magnet({2, 0});
    auto& first = MakeStar({2, 0});    // inside the magnet
    auto& second = MakeStar({-2, 3});  // elsewhere, never touched it
    Frames(2);
    EXPECT_TRUE(MagnetScript::playercol);
    EXPECT_TRUE(first.GetComponent<MagnetScript>()->Player == ship.ref());
    EXPECT_FALSE(second.GetComponent<MagnetScript>()->Player);
    auto* rb1 = first.GetComponent<physics::Rigidbody2D>();
    EXPECT_NEAR(rb1->velocity().Length(), 20, 1e-3);
    EXPECT_NEAR(rb1->velocity().x, -20 * 2 / std::sqrt(20.f), 1e-2);  // toward the ship
    EXPECT_NEAR(second.GetComponent<physics::Rigidbody2D>()->velocity().Length(), 0, 1e-5);

    // The ship takes a star: the flag clears and the drawn star drifts on.
    MagnetScript::playercol = false;
    rb1->SetVelocity({1, 0});
    Frames(1);
    EXPECT_NEAR(rb1->velocity().x, 1, 1e-4);

    // Reused from the pool far away, it keeps its ship and is drawn as soon as any star
    // enters the magnet again.
    first.SetActive(false);
    first.SetPosition({-2, -1, 0});
    first.SetActive(true);
    magnet.SetPosition({-2, 3, 0});  // now around the second star
    Frames(2);
    EXPECT_TRUE(MagnetScript::playercol);
    engine::Vec2 v = rb1->velocity();
    EXPECT_NEAR(v.Length(), 20, 1e-3);
    EXPECT_LT(v.y, 0);  // from (-2, -1) down toward the ship at (0, -4)
}

TEST_F(MagnetTest, NoShipNumberNoDrawNoCount) {
    GameManager::savedPlayer = 6;
    Ship({0, -4});
    Magnet({0, 0});
    auto& star = MakeStar({0, 0});
    Frames(2);
    EXPECT_FALSE(MagnetScript::playercol);
    EXPECT_FALSE(star.GetComponent<MagnetScript>()->Player);
}

}  // namespace
