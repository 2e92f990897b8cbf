// The mini-boss and boss encounters: timing, health, the mini-boss's finishing window, boss
// health by score, the defeat registered once, and a beaten boss left in play.
#include "fight/boss_enemy.h"
#include "fight/boss_fight.h"
#include "fight/boss_weapon.h"
#include "fight/enemy.h"
#include "fight/fight_director.h"
#include "fight/mini_boss.h"
#include "fight/mini_boss_enemy.h"
#include "fight/purple_boss.h"
#include "scenes/tuning/fight_tuning.h"
#include "tests/game/fight_test_world.h"

namespace {

const engine::Template miniBossTemplate{"TestMiniBoss", "MiniBoss", [](engine::GameObject& o) {
                                            o.AddComponent<physics::Rigidbody2D>().gravityScale = 0;
                                            o.AddComponent<physics::BoxCollider2D>().size = {1, 1};
                                            o.AddComponent<MiniBossEnemy>();
                                        }};
const engine::Template bossTemplate{"TestBoss", "BossEnemy", [](engine::GameObject& o) {
                                        o.AddComponent<physics::Rigidbody2D>().gravityScale = 0;
                                        o.AddComponent<physics::BoxCollider2D>().size = {1, 1};
                                        o.AddComponent<BossEnemy>();
                                    }};
const engine::Template gemTemplate{"TestGem", "Gem", {}};

class EncounterTest : public FightWorld {
protected:
    MiniBoss& MakeMiniBossController() {
        auto& c = world.CreateObject("MiniBoss").AddComponent<MiniBoss>();
        c.MiniBosses.fill(&miniBossTemplate);
        return c;
    }
    BossFight& MakeBossController(float firstDelay) {
        auto& c = world.CreateObject("BossFight").AddComponent<BossFight>();
        c.Boss.fill(&bossTemplate);
        c.gem = &gemTemplate;
        c.BossTime = firstDelay;
        return c;
    }
};

TEST_F(EncounterTest, MiniBossComesAfter17SecondsAndTakesBulletDamageFrom1000) {
    MakeMiniBossController();
    Run(16.9f);
    EXPECT_TRUE(MiniBoss::MinibossIsdead);
    Run(0.2f);
    EXPECT_FALSE(MiniBoss::MinibossIsdead);  // the fight has begun; the mini-boss comes 1 s later
    EXPECT_EQ(world.CountWithTag("MiniBoss"), 0);
    Run(1.0f);
    ASSERT_EQ(world.CountWithTag("MiniBoss"), 1);
    engine::GameObject* mb = engine::FindWithTag("MiniBoss").get();
    EXPECT_FLOAT_EQ(mb->position().x, 0);
    EXPECT_FLOAT_EQ(mb->position().y, 3);
    auto* health = mb->GetComponent<MiniBossEnemy>();
    EXPECT_FLOAT_EQ(health->MiniBossHealth, 1000);
    GameManager::score = 9000;  // the mini-boss's health does not follow the score
    EXPECT_FLOAT_EQ(health->maxhealth, 1000);

    struct Hit {
        const char* tag;
        float damage;
    };
    float expected = 1000;
    for (const Hit& h : {Hit{"Shootable", 10}, Hit{"Player2_Bullet", 15}, Hit{"Player3_Bullet", 20},
                         Hit{"Player4_Bullet", 15}, Hit{"Player5_Bullet", 15}, Hit{"Enemy", 0}}) {
        auto& bullet = PlayerBullet({0, 3}, h.tag);
        Frames(2);
        expected -= h.damage;
        EXPECT_FLOAT_EQ(health->MiniBossHealth, expected) << h.tag;
        EXPECT_EQ(bullet.activeSelf(), h.damage == 0) << h.tag;  // bullets go back to the pool
        engine::DestroyImmediate(bullet.ref());
    }
}

TEST_F(EncounterTest, BeatenMiniBossStaysHalfASecondThenGoes) {
    MakeMiniBossController();
    Run(18.2f);
    engine::ObjectRef mb = engine::FindWithTag("MiniBoss");
    ASSERT_TRUE(mb);
    mb->GetComponent<MiniBossEnemy>()->MiniBossHealth = 0;
    Frames(1);
    EXPECT_TRUE(MiniBoss::MinibossIsdead);  // between fights again at once
    Run(0.45f);
    EXPECT_TRUE(mb);  // still in play for a finishing bullet
    Run(0.1f);
    EXPECT_FALSE(mb);
    // The next fight is 17 s of between-fights time after the health ran out.
    Run(16.3f);
    EXPECT_TRUE(MiniBoss::MinibossIsdead);
    Run(0.3f);
    EXPECT_FALSE(MiniBoss::MinibossIsdead);
}

TEST(BossHealth, FollowsTheScoreAtTheBoundaries) {
    struct Case {
        int score;
        float health;
    };
    for (const Case& c : {Case{0, 2500}, Case{2000, 2500}, Case{2001, 2800}, Case{4000, 2800},
                          Case{4001, 3200}, Case{6000, 3200}, Case{6001, 3500}, Case{8000, 3500},
                          Case{8001, 4000}, Case{10000, 4000}, Case{10001, 5000}})
        EXPECT_FLOAT_EQ(BossEnemy::HealthForScore(c.score), c.health) << c.score;
}

TEST_F(EncounterTest, BossHealthIsChosenWhenItComesIntoPlay) {
    GameManager::score = 2001;
    engine::ObjectRef boss = engine::Instantiate(bossTemplate, {0, 3, 0});
    Frames(1);
    GameManager::score = 0;
    Frames(1);
    EXPECT_FLOAT_EQ(boss->GetComponent<BossEnemy>()->maxhealth, 2800);
    EXPECT_FLOAT_EQ(boss->GetComponent<BossEnemy>()->BossHealth, 2800);
}

TEST_F(EncounterTest, DefeatIsRegisteredOnceEvenDuringGameOver) {
    MakeBossController(0);
    Frames(1);
    EXPECT_FALSE(BossFight::bossIsdead);
    Run(1.05f);
    engine::ObjectRef boss = engine::FindWithTag("BossEnemy");
    ASSERT_TRUE(boss);
    GameManager::gameover = true;
    boss->GetComponent<BossEnemy>()->BossHealth = -5;
    Frames(3);
    EXPECT_EQ(GameManager::bosseskilled, 1);
    EXPECT_EQ(world.CountWithTag("Gem"), 1);
    EXPECT_FLOAT_EQ(engine::FindWithTag("Gem")->position().y, 3);
    Run(2);
    EXPECT_EQ(GameManager::bosseskilled, 1);
    EXPECT_EQ(world.CountWithTag("Gem"), 1);
    EXPECT_TRUE(boss);  // the beaten boss stays until a bullet finishes it
}

TEST_F(EncounterTest, BeatenBossStillInPlayEndsTheNextFightAtOnce) {
    auto& controller = MakeBossController(0);
    Frames(1);
    Run(1.05f);
    engine::ObjectRef first = engine::FindWithTag("BossEnemy");
    ASSERT_TRUE(first);
    first->GetComponent<BossEnemy>()->BossHealth = 0;
    Frames(2);
    EXPECT_EQ(GameManager::bosseskilled, 1);
    EXPECT_NEAR(controller.BossTime, 25, 0.05);  // counting again from BossSpeed

    Run(controller.BossTime + 0.03f);  // the next fight begins...
    EXPECT_TRUE(
        BossFight::bossIsdead);  // ...and is over in the next frame: the old boss is still beaten
    Run(1.0f);                   // its boss is made a second after it began and counted at once
    EXPECT_EQ(world.CountWithTag("BossEnemy"), 2);
    EXPECT_EQ(GameManager::bosseskilled, 2);
    EXPECT_EQ(world.CountWithTag("Gem"), 2);
}

TEST_F(EncounterTest, FightsExcludeEachOther) {
    MakeMiniBossController();
    auto& boss = MakeBossController(5);
    Run(5.05f);
    EXPECT_FALSE(BossFight::bossIsdead);
    Run(15);  // during the boss fight the mini-boss countdown stands still
    EXPECT_TRUE(MiniBoss::MinibossIsdead);
    EXPECT_GT(world.Find<MiniBoss>()->MiniBossTime, 11);
    (void)boss;
}

TEST_F(EncounterTest, BossGunsAllFireInTheFirstFrameThenAtTheirReloads) {
    const engine::Template shot{"Shot", "Shot", {}};
    const engine::Template other{"Other", "Other", {}};
    auto& o = world.CreateObject("Boss");
    world.BeginBuild();
    for (int i = 0; i < 6; ++i) world.CreateObject("FirePoint", "Untagged", &o);
    auto& w = o.AddComponent<BossWeapon>();
    w.bullet = {&shot, &shot, &other, &other};
    w.setspeed = 0.5f;
    w.setspeed1 = w.setspeed2 = w.setspeed3 = 10;
    world.EndBuild();
    Frames(1);
    EXPECT_EQ(world.CountWithTag("Shot"), 2);
    EXPECT_EQ(world.CountWithTag("Other"), 4);
    Run(0.52f);
    EXPECT_EQ(world.CountWithTag("Shot"), 3);
    GameManager::gameover = true;  // BossWeapon stops during game over...
    Run(2);
    EXPECT_EQ(world.CountWithTag("Shot"), 3);

    auto& p = world.CreateObject("Purple");
    world.BeginBuild();
    auto& pw = p.AddComponent<PurpleBoss>();
    pw.firePoint = pw.firePoint2 = pw.firePoint3 = pw.firePoint4 = pw.firePoint5 = p.ref();
    pw.bullet = {&other, &shot};
    pw.setspeed = pw.setspeed2 = pw.setspeed3 = 10;
    world.EndBuild();
    Frames(1);  // ...PurpleBoss does not
    EXPECT_EQ(world.CountWithTag("Other"), 8);
    EXPECT_EQ(world.CountWithTag("Shot"), 4);
}

}  // namespace

namespace {

class DirectorTest : public FightWorld {};

TEST_F(DirectorTest, StagesOpenSlotsAndWriteTheSpawnerOnlyWhenTheyBegin) {
    auto& o = world.CreateObject("Spawner");
    world.BeginBuild();
    auto& spawner = o.AddComponent<Enemy>();
    spawner.SpawnSpeed = {0.5f, 2, 3, 4, 5};  // first delays
    auto& director = o.AddComponent<FightDirector>();
    director.stages = {
        {0, {10, 0, 0, 0, 0}, 0}, {10, {8, 4, 0, 0, 0}, 0.2f}, {20, {6, 4, 0, 0, 0}, 0.5f}};
    director.openingDelay = 0.4f;
    world.EndBuild();
    Frames(1);
    // The opening stage keeps the first delay of the slot it opens and closes the others.
    EXPECT_EQ(director.stage, 0);
    EXPECT_FLOAT_EQ(FightDirector::pressure, 0);
    EXPECT_FLOAT_EQ(spawner.SetSpawnSpeed[0], 10);
    EXPECT_GT(spawner.SpawnSpeed[0], 0);  // not yet
    for (size_t k = 1; k < 5; ++k) EXPECT_GE(spawner.SpawnSpeed[k], FightDirector::kClosed);

    spawner.SetSpawnSpeed[0] = 0.25f;  // by hand: holds while the stage stays
    Run(5);
    EXPECT_FLOAT_EQ(spawner.SetSpawnSpeed[0], 0.25f);
    Run(5);  // stage 1: slot 1 opens, its first enemy shortly after
    EXPECT_EQ(director.stage, 1);
    EXPECT_FLOAT_EQ(FightDirector::pressure, 0.2f);
    EXPECT_FLOAT_EQ(spawner.SetSpawnSpeed[0], 8);
    EXPECT_FLOAT_EQ(spawner.SetSpawnSpeed[1], 4);
    EXPECT_LE(spawner.SpawnSpeed[1], 0.4f);
    EXPECT_GE(spawner.SpawnSpeed[2], FightDirector::kClosed);
    Run(0.5f);
    EXPECT_GT(spawner.SpawnSpeed[1], 3);  // it fired and reloaded

    // Play time counts, in fights too; game over does not.
    GameManager::gameover = true;
    float t = director.runTime;
    Run(20);
    EXPECT_FLOAT_EQ(director.runTime, t);
    EXPECT_EQ(director.stage, 1);
    GameManager::gameover = false;
    MiniBoss::MinibossIsdead = false;
    Run(10);
    EXPECT_EQ(director.stage, 2);
    EXPECT_FLOAT_EQ(spawner.SetSpawnSpeed[0], 6);
    EXPECT_EQ(director.StageAt(1e6f), 2);  // the last stage holds
}

const engine::Template floorEnemy{"FloorEnemy", "Enemy", {}};

TEST_F(DirectorTest, KeepsTheFloorBetweenFightsWithTheSlotsNextDue) {
    auto& o = world.CreateObject("Spawner");
    world.BeginBuild();
    auto& director = o.AddComponent<FightDirector>();
    director.stages = {{0, {0, 100, 100, 100, 0}, 0}};
    director.floor = 3;
    director.floorFrom = 1;
    director.floorSlots = {true, true, false, true, true};
    auto& spawner = o.AddComponent<Enemy>();
    spawner.enemyTemplates = {&floorEnemy, &floorEnemy, &floorEnemy,
                              &floorEnemy, &floorEnemy, &floorEnemy};
    spawner.SpawnSpeed = {100, 50, 10, 60, 100};  // slot 0 and 4 closed by the stage
    world.EndBuild();
    Run(0.9f);
    EXPECT_EQ(world.CountWithTag("Enemy"), 0);  // not before floorFrom
    Frames(12);                                 // past it
    // The open slots allowed for it (1 and 3) send at once, one enemy each, and again in the
    // next frame; slot 2 is not allowed, slots 0 and 4 are closed.
    EXPECT_EQ(world.CountWithTag("Enemy"), 3);
    EXPECT_GT(spawner.SpawnSpeed[1], 90);
    EXPECT_GT(spawner.SpawnSpeed[3], 90);
    EXPECT_LT(spawner.SpawnSpeed[2], 10);
    EXPECT_GE(spawner.SpawnSpeed[0], FightDirector::kClosed);
    EXPECT_GE(spawner.SpawnSpeed[4], FightDirector::kClosed);
    Run(1);
    EXPECT_EQ(world.CountWithTag("Enemy"), 3);  // no more than the floor

    // A kill is made good in the frame it happens; during a fight nothing is brought forward.
    engine::Destroy(engine::FindWithTag("Enemy"));
    Frames(1);
    EXPECT_EQ(world.CountWithTag("Enemy"), 3);
    BossFight::bossIsdead = false;
    engine::Destroy(engine::FindWithTag("Enemy"));
    Frames(2);
    EXPECT_EQ(world.CountWithTag("Enemy"), 2);
}

TEST(DirectorStages, TheGamesPacingOnlyEverRises) {
    // The scene's table: stages in order from 0; once open, a slot stays open and its reload
    // never grows; the pressure never falls.
    const auto& stages = fight_tuning::kPacing;
    EXPECT_EQ(stages[0].from, 0);
    for (size_t i = 1; i < std::size(stages); ++i) {
        SCOPED_TRACE(i);
        const auto &a = stages[i - 1], &b = stages[i];
        EXPECT_GT(b.from, a.from);
        EXPECT_GE(b.pressure, a.pressure);
        for (size_t k = 0; k < 5; ++k) {
            if (a.reload[k] <= 0) continue;
            EXPECT_GT(b.reload[k], 0) << "slot " << k << " closes again";
            EXPECT_LE(b.reload[k], a.reload[k]) << "slot " << k;
        }
    }
}

}  // namespace
