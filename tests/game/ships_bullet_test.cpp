// Player bullets: launch along their facing, and the bullet's side of hits on a basic enemy,
// the mini-boss and the boss.
#include "platform/physics/box_collider2d.h"
#include "platform/physics/rigidbody2d.h"
#include "run/time_manager.h"
#include "scenes/tuning/ship_tuning.h"
#include "ships/bullet.h"
#include "tests/game/ships_arena_fixture.h"

namespace {

using engine::GameObject;

// Checks what a player bullet does when shown and when it touches a target. Setup puts a time
// manager into the world and then builds the arena, and each test takes bullets from the shared
// pool. Apart from one test that lets the physics find the contact, hits are made by calling the
// bullet's trigger handler by hand with a bare tagged object. Results are read from static
// counters and flags, the global time scale and the names of the effect objects. References are
// taken before the hit, and a frame is run before asking whether the target is gone.
class BulletTest : public ArenaTest {
protected:
    void SetUp() override {
        ArenaTest::SetUp();
        // The scene's time controller, which the bullets find when the pool makes them.
        world.CreateObject("TimeManager").AddComponent<TimeManager>();
        Build();
    }
    // Position and facing are set before the bullet is shown, because showing it is what launches
    // it along its current rotation. The pool's answer is not tested for null, so the tag needs a
    // free copy.
    GameObject& Fire(const char* tag, engine::Vec3 at, float facing = 0) {
        GameObject* b = Pool().GetPooledObject(tag);
        b->SetPosition(at);
        b->SetRotation(facing);
        b->SetActive(true);
        return *b;
    }
    // The target has neither body nor collider, so the physics reports no contact for it and a hit
    // happens just when a test calls the handler.
    GameObject& Target(const char* tag) {
        auto& o = world.CreateObject(tag, tag);
        o.SetPosition({0, 2, 0});
        return o;
    }
    int Named(const char* name) const {
        int n = 0;
        for (GameObject* o : world.objects())
            if (o && o->name == name) ++n;
        return n;
    }
};

TEST_F(BulletTest, FliesAlongItsFacingEachTimeItIsShown) {
    GameObject& b = Fire("Player3_Bullet", {0, 0, 0}, 30);
    const float speed = ship_tuning::kShips[2].bulletSpeed;
    auto* body = b.GetComponent<physics::Rigidbody2D>();
    // Rotation turns counter-clockwise from straight up, so facing 30 gives (-sin 30, cos 30) =
    // (-0.5, 0.866) times the speed.
    EXPECT_NEAR(body->velocity().x, -0.5f * speed, 1e-3);
    EXPECT_NEAR(body->velocity().y, 0.8660254f * speed, 1e-3);
    ASSERT_NE(b.GetComponent<Bullet>()->timeManager.get(), nullptr);

    b.SetActive(false);
    GameObject& again = Fire("Player3_Bullet", {1, 1, 0}, -90);
    // The hidden bullet is the first free copy again, so the body fetched above still belongs to
    // it. Facing -90 must now give (1, 0) times the speed, with nothing left of the first launch.
    ASSERT_EQ(&again, &b);
    EXPECT_NEAR(body->velocity().x, speed, 1e-3);
    EXPECT_NEAR(body->velocity().y, 0, 1e-3);
}

TEST_F(BulletTest, BasicEnemyIsOnePointAndOneKill) {
    for (const char* tag : {"Shootable", "Player2_Bullet", "Player5_Bullet"}) {
        SCOPED_TRACE(tag);
        GameObject& enemy = Target("Enemy");
        const engine::ObjectRef ref = enemy.ref();
        // The counters run on through the loop, so each tag is measured against the values just
        // before its hit.
        const int score = GameManager::score, kills = GameManager::Enemies;
        Fire(tag, {0, 0, 0}).GetComponent<Bullet>()->OnTriggerEnter2D(enemy);
        EXPECT_EQ(GameManager::score, score + 1);
        EXPECT_EQ(GameManager::Enemies, kills + 1);
        Frames(1);
        EXPECT_FALSE(ref);
    }
}

TEST_F(BulletTest, TwoBulletsOnOneEnemyInOneStepCountItOnce) {
    world.BeginBuild();
    auto& enemy = world.CreateObject("Enemy", "Enemy");
    enemy.SetPosition({0, 2, 0});
    enemy.AddComponent<physics::Rigidbody2D>().gravityScale = 0;
    enemy.AddComponent<physics::BoxCollider2D>().size = {1, 1};
    world.EndBuild();
    const engine::ObjectRef ref = enemy.ref();
    // The enemy's box spans y 1.5 to 2.5 and x -0.5 to 0.5. Both bullets start level at y 1.3, so
    // they reach it together.
    Fire("Shootable", {-0.15f, 1.3f, 0});
    Fire("Shootable", {0.15f, 1.3f, 0});
    Frames(2);
    EXPECT_FALSE(ref);
    EXPECT_EQ(GameManager::score, 1);
    EXPECT_EQ(GameManager::Enemies, 1);
}

TEST_F(BulletTest, BossInFightOnlyTakesTheSmallHitEffect) {
    BossFight::bossIsdead = false;
    GameObject& boss = Target("BossEnemy");
    GameObject& b = Fire("Player4_Bullet", {0, 1.5f, 0});
    b.GetComponent<Bullet>()->OnTriggerEnter2D(boss);
    Frames(1);
    EXPECT_TRUE(boss.ref());
    EXPECT_TRUE(b.activeSelf());  // the boss hides the bullet on its own side
    EXPECT_EQ(Named("BulletHitFx"), 1);
    EXPECT_EQ(Named("BossBlastFx"), 0);
    EXPECT_EQ(engine::Time::timeScale, 1);
    EXPECT_EQ(GameManager::score, 0);
}

TEST_F(BulletTest, FinishedBossIsDestroyedWithBothEffectsAndSlowMotion) {
    BossFight::bossIsdead = true;
    GameObject& boss = Target("BossEnemy");
    const engine::ObjectRef ref = boss.ref();
    Fire("Shootable", {0, 1.5f, 0}).GetComponent<Bullet>()->OnTriggerEnter2D(boss);
    // The boss was already finished by the first bullet but is still present until a frame runs,
    // so the second hit must not finish it again.
    Fire("Shootable", {0.2f, 1.5f, 0}).GetComponent<Bullet>()->OnTriggerEnter2D(boss);
    EXPECT_LT(engine::Time::timeScale, 1);
    EXPECT_EQ(Named("BossBlastFx"), 1);  // finished once
    EXPECT_EQ(Named("BulletHitFx"), 2);  // hit by both
    engine::Time::timeScale = 1;
    Frames(1);
    EXPECT_FALSE(ref);
    EXPECT_EQ(GameManager::score, 0);
}

TEST_F(BulletTest, MiniBossAlwaysTakesTheBulletAndIsFinishedOnceWhenSpent) {
    MiniBoss::MinibossIsdead = false;
    GameObject& mini = Target("MiniBoss");
    GameObject& first = Fire("Player2_Bullet", {0, 1.5f, 0});
    first.GetComponent<Bullet>()->OnTriggerEnter2D(mini);
    EXPECT_FALSE(first.activeSelf());  // back in its pool
    EXPECT_EQ(Named("BulletHitFx"), 1);
    EXPECT_EQ(GameManager::minibosseskilled, 0);
    Frames(1);
    EXPECT_TRUE(mini.ref());

    MiniBoss::MinibossIsdead = true;
    const engine::ObjectRef ref = mini.ref();
    GameObject& second = Fire("Player2_Bullet", {0, 1.5f, 0});
    // Both bullets are taken before either hits. A hit hides the bullet at once, so a later
    // request could return the same copy.
    GameObject& third = Fire("Player2_Bullet", {0.2f, 1.5f, 0});
    second.GetComponent<Bullet>()->OnTriggerEnter2D(mini);
    third.GetComponent<Bullet>()->OnTriggerEnter2D(mini);
    EXPECT_FALSE(second.activeSelf());
    EXPECT_FALSE(third.activeSelf());
    EXPECT_EQ(GameManager::minibosseskilled, 1);
    EXPECT_EQ(Named("MiniBossBlastFx"), 1);
    Frames(1);
    EXPECT_FALSE(ref);
    EXPECT_EQ(GameManager::score, 0);
}

}  // namespace
