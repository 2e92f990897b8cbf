// The five ships in the arena: what they read when the scene starts, their fire schedule,
// volleys from their gun points, the power shot, contacts and death.
#include <algorithm>
#include <functional>
#include <vector>

#include "arena/respawn_shield.h"
#include "fight/bullet_boss.h"
#include "platform/audio/audio_source.h"
#include "platform/physics/box_collider2d.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/render/sprite_renderer.h"
#include "platform/ui/widgets.h"
#include "scenes/tuning/ship_tuning.h"
#include "tests/game/ships_arena_fixture.h"

namespace {

using engine::GameObject;

// Follows the five ships from their scene start through firing, power shots, pickups, damage,
// death and respawn. Each test stores its preferences first, then builds the arena and shows one
// ship, since the ship reads its stored values at its start. Contacts are mostly made by calling
// the ship's trigger handler with a bare tagged object, while timing tests run frames of a chosen
// length. Health, stars and gems are static members of GameManager, so tests that go through
// several cases rebuild the fixture between them. Frames is made public because a free helper
// function below also needs it.
class ShipTest : public ArenaTest {
public:
    using ArenaTest::Frames;

protected:
    // The count adds up over the ship's life, so the tests compare it before and after an action.
    // A ship without an audio source counts as 0.
    int PlaysOf(const ShipBase& ship) const {
        const auto* speaker = ship.gameObject().GetComponent<audio::AudioSource>();
        return speaker ? speaker->playCount() : 0;
    }
    // The object has no body or collider, so it affects a ship just when a test passes it to the
    // trigger handler.
    GameObject& Thing(const char* tag) {
        auto& o = world.CreateObject(tag, tag);
        o.SetPosition({0, 3, 0});
        return o;
    }
};

TEST_F(ShipTest, SceneStartReadsTheShipsOwnKeysWithDefaults) {
    struct Case {
        int ship;
        float storedInterval;  // 0: not stored
        int storedHealth;
        float interval;
        int health;
    } cases[] = {
        {1, 0, 0, 0.2f, 100},    {2, 0, 0, 0.15f, 70},      {3, 0, 0, 0.15f, 70},
        {4, 0, 0, 0.15f, 70},    {5, 0, 0, 0.15f, 70},      {1, 0.17f, 120, 0.17f, 120},
        {4, 0.1f, 95, 0.1f, 95}, {5, -0.2f, -5, 0.15f, 70},  // corrupt values: defaults
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ship);
        // A new world for each case: the ship reads its stored values once at scene start, and the
        // preferences of the case before must not remain.
        TearDown();
        SetUp();
        const ShipTraits& t = kShipTraits[c.ship - 1];
        // Preferences are written before Build, because the ship's start turns them into its
        // interval and health. Ship 1 with 0.17 and 120 stored must start with just these, and the
        // run's current and maximum health both become 120.
        if (c.storedInterval != 0) prefs::Current().SetFloat(t.fireIntervalKey, c.storedInterval);
        if (c.storedHealth != 0) prefs::Current().SetInt(t.fullHealthKey, c.storedHealth);
        // A stored 0 reads as "not upgraded" too.
        if (c.storedInterval == 0) prefs::Current().SetFloat(t.fireIntervalKey, 0);
        Build();
        ShipBase& ship = Show(c.ship);
        EXPECT_FLOAT_EQ(ship.setspeed, c.interval);
        EXPECT_EQ(ship.fullHealth(), c.health);
        EXPECT_EQ(GameManager::PlayerHealth, static_cast<float>(c.health));
        EXPECT_EQ(GameManager::maxHealth, static_cast<float>(c.health));
        EXPECT_TRUE(ship.singleshot);
        EXPECT_FALSE(ship.tripleshot);
    }
}

TEST_F(ShipTest, EachShipHasItsOwnClassWideFullHealth) {
    // The number in the key runs one behind the ship: this one belongs to ship 3.
    prefs::Current().SetInt("PlayerHealth2", 90);
    Build();
    Show(3);
    EXPECT_EQ(Player3::PlayerHealth, 90);
    // Each class needs its own static field. If they shared one, storing ship 3's health would
    // change ship 1's as well.
    EXPECT_NE(&Player::PlayerHealth, &Player3::PlayerHealth);
    // A lookup by name must reach the same variable as the code does. The field belongs to the
    // class, so no object is needed to get its address.
    EXPECT_EQ(reflect::FindClass("Player3")->Shared("PlayerHealth")->address(nullptr),
              &Player3::PlayerHealth);
}

TEST_F(ShipTest, ShipOneFiresFirstAfterAFifthOfASecondTheOthersAtOnce) {
    Build();
    Show(1);
    Frames(3, 0.05f);  // 0.15 s
    EXPECT_EQ(Shown("Shootable"), 0);
    // The first volley of ship 1 falls due at 0.2 s and a second one not before 0.4 s, so at 0.25
    // s exactly one pair of bullets is out.
    Frames(2, 0.05f);  // 0.25 s
    EXPECT_EQ(Shown("Shootable"), 2);

    for (int n = 2; n <= 5; ++n) {
        SCOPED_TRACE(n);
        TearDown();
        SetUp();
        Build();
        Show(n);
        Frames(1);
        EXPECT_EQ(Shown(kShipTraits[n - 1].bulletTag),
                  static_cast<int>(ship_tuning::kShips[n - 1].single.size()));
    }
}

TEST_F(ShipTest, SingleVolleysComeEveryIntervalCountedDownInGameTime) {
    Build();
    ShipBase& ship = Show(2);  // 0.15 s: a volley every fourth frame of 0.04 s
    const int perVolley = static_cast<int>(ship.activePlayerTurrets.size());
    std::vector<int> volleys;
    // 0.15 / 0.04 = 3.75, so a volley falls due in the fourth frame. The countdown starts afresh
    // there without carrying over the extra 0.01 s; with a carry, the volley at frame 16 would
    // already come at frame 15.
    for (int f = 0; f < 21; ++f) {
        const int before = PlaysOf(ship);
        Frames(1, 0.04f);
        if (PlaysOf(ship) != before) {
            // One sound is played for each bullet of a single volley, so the rise in the count is
            // the number of gun points.
            EXPECT_EQ(PlaysOf(ship) - before, perVolley);
            volleys.push_back(f);
        }
    }
    EXPECT_EQ(volleys, (std::vector<int>{0, 4, 8, 12, 16, 20}));

    // Each frame now adds 0.02 s of game time, and 0.15 / 0.02 = 7.5 makes a volley every eighth
    // frame, two in 16 frames.
    engine::Time::timeScale = 0.5f;  // slow motion: half as often in real time
    volleys.clear();
    for (int f = 0; f < 16; ++f) {
        const int before = PlaysOf(ship);
        Frames(1, 0.04f);
        if (PlaysOf(ship) != before) volleys.push_back(f);
    }
    EXPECT_EQ(volleys.size(), 2u);
}

TEST_F(ShipTest, VolleyPutsABulletOnEveryGunPointFlyingAlongItsFacing) {
    Build();
    ShipBase& ship = Show(5);
    // Moved off the centre, so the bullets match only if the gun points move along with the ship.
    ship.gameObject().SetPosition({0.5f, -2, 0});
    const int before = PlaysOf(ship);
    ship.Singleshoot();
    ship.TripleShoot();
    // Both volleys have been fired, yet the count rises by the single gun points alone: the power
    // volley makes no sound.
    EXPECT_EQ(PlaysOf(ship) - before, static_cast<int>(ship.activePlayerTurrets.size()));

    std::vector<engine::ObjectRef> guns = ship.activePlayerTurrets;
    guns.insert(guns.end(), ship.tripleShotTurrets.begin(), ship.tripleShotTurrets.end());
    int matched = 0;
    // No frame has run since the volleys, so each bullet still sits exactly on its gun point, and
    // position alone is enough to pair them.
    for (const auto& r : Pool().pooledObjects) {
        GameObject* b = r.get();
        if (!b->activeSelf() || b->tag != "Player5_Bullet") continue;
        for (const auto& g : guns) {
            if ((g->position() - b->position()).Length() > 1e-4f) continue;
            EXPECT_NEAR(b->rotation(), g->rotation(), 1e-3);
            const engine::Vec2 v = b->GetComponent<physics::Rigidbody2D>()->velocity();
            const engine::Vec2 want = g->up() * ship_tuning::kShips[4].bulletSpeed;
            EXPECT_NEAR(v.x, want.x, 1e-3);
            EXPECT_NEAR(v.y, want.y, 1e-3);
            ++matched;
        }
    }
    // Every gun point must have found its bullet, single and power alike.
    EXPECT_EQ(matched, static_cast<int>(guns.size()));
}

TEST_F(ShipTest, ExhaustedPoolSkipsGunPointsButSoundsForEachBulletFired) {
    Build();
    ShipBase& ship = Show(2);  // three single gun points
    ObjectPooler& pool = Pool();
    int left = 0;
    // Shows each copy of this tag from the third on, which leaves two free bullets for three gun
    // points.
    for (auto& r : pool.pooledObjects)
        if (r->tag == "Player2_Bullet" && ++left > 2) r->SetActive(true);  // two stay free
    const int before = PlaysOf(ship);
    ship.Singleshoot();
    EXPECT_EQ(PlaysOf(ship) - before, 2);
    EXPECT_EQ(pool.GetPooledObject("Player2_Bullet"), nullptr);
}

// Runs `frames` frames of 0.03 s (no frame ends exactly on an interval or on the 2 s) and
// lists the frames, counted from 0, in which the ship fired a power volley.
std::vector<int> PowerVolleyFrames(ShipTest& t, ShipBase& ship, int frames,
                                   const std::function<void(int)>& atFrame = nullptr) {
    std::vector<int> volleys;
    for (int f = 0; f < frames; ++f) {
        // The callback runs before the frame, so a power-up given at frame f can already affect
        // the shooting of frame f.
        if (atFrame) atFrame(f);
        t.Frames(1, 0.03f);
        // Bullets fired this frame still sit on their gun points until the next physics step.
        int atGuns = 0;
        for (const auto& r : ObjectPooler::SharedInstance->pooledObjects) {
            const GameObject* b = r.get();
            if (!b->activeSelf()) continue;
            for (const auto& g : ship.tripleShotTurrets)
                if ((g->position() - b->position()).Length() < 1e-4f) ++atGuns;
        }
        if (atGuns > 0) {
            // A volley has to be complete: a frame with just some of the power gun points occupied
            // is a failure, not a volley.
            EXPECT_EQ(atGuns, static_cast<int>(ship.tripleShotTurrets.size())) << "frame " << f;
            volleys.push_back(f);
        }
    }
    return volleys;
}

TEST_F(ShipTest, PowerShotFiresEveryIntervalUntilTwoSecondsAfterItsFirstVolley) {
    Build();
    ShipBase& ship = Show(4);
    // 0.25 / 0.03 = 8.33, so a volley falls due every ninth frame.
    ship.setspeed = 0.25f;  // 9 frames of 0.03 s
    Frames(20, 0.03f);      // the power countdown runs far below 0 meanwhile
    ship.OnTriggerEnter2D(Thing("Powerup"));
    EXPECT_TRUE(ship.tripleshot);
    // First volley in the next frame; the shot ends 2 s later (frame 67), the volley of that
    // frame still fired before the routine ends it.
    EXPECT_EQ(PowerVolleyFrames(*this, ship, 120),
              (std::vector<int>{0, 9, 18, 27, 36, 45, 54, 63}));
    EXPECT_FALSE(ship.tripleshot);
    EXPECT_TRUE(ship.singleshot);
}

TEST_F(ShipTest, PowerUpDuringAShotChangesNothingAndLateRoutinesCutTheNextShot) {
    Build();
    ShipBase& ship = Show(4);
    ship.setspeed = 0.25f;
    Frames(20, 0.03f);
    ship.OnTriggerEnter2D(Thing("Powerup"));
    // A second power-up at frame 30 does not lengthen the shot. A third one at frame 70, after
    // the shot has ended, is cut short at frame 76 by the routine of the volley of frame 9.
    auto volleys = PowerVolleyFrames(*this, ship, 120, [&](int f) {
        // Given before frame 70 runs. The countdown started by the volley at 63 still holds, so
        // this shot's first volley comes at 72, not at once.
        if (f == 30 || f == 70) ship.OnTriggerEnter2D(Thing("Powerup"));
    });
    // Each volley starts its own two-second routine that ends whatever power shot is running. The
    // one from frame 9 ends at 9 + 67 = 76, so the volley that would follow 72 at frame 81 does
    // not come.
    EXPECT_EQ(volleys, (std::vector<int>{0, 9, 18, 27, 36, 45, 54, 63, 72}));
    EXPECT_FALSE(ship.tripleshot);
}

TEST_F(ShipTest, DamagingContactsCostHealthShakeAndRemoveWhatHit) {
    // The camera shake and the vibration counted below need this stored value to be 1.
    prefs::Current().SetInt("VibOn", 1);
    Build();
    ShipBase& ship = Show(1);
    auto* animator = scene.camera->GetComponent<ui::Animator>();
    const int plays = PlaysOf(ship);

    GameObject& dodge = Thing("Dodge");
    const engine::ObjectRef dodgeRef = dodge.ref();
    ship.OnTriggerEnter2D(dodge);
    // Ship 1 starts with 100: the "Dodge" object costs 5 and the enemy another 10, leaving 85.
    EXPECT_EQ(GameManager::PlayerHealth, 95);
    GameObject& enemy = Thing("Enemy");
    const engine::ObjectRef enemyRef = enemy.ref();
    ship.OnTriggerEnter2D(enemy);
    EXPECT_EQ(GameManager::PlayerHealth, 85);

    EXPECT_EQ(PlaysOf(ship) - plays, 2);  // the hit sound each time
    EXPECT_EQ(animator->triggerCount, 2);
    EXPECT_EQ(device::requests().vibrations, 2);
    Frames(1);
    EXPECT_FALSE(dodgeRef);
    EXPECT_FALSE(enemyRef);
}

TEST_F(ShipTest, PickupsAreTaken) {
    Build();
    ShipBase& ship = Show(1);
    // Set beforehand so that the pickup can be seen to clear it.
    MagnetScript::playercol = true;
    // The star comes from the pool, unlike the gem and the power-up, because taking it hides it
    // for reuse while the other two are destroyed.
    GameObject* star = Pool().GetPooledObject("Star");
    star->SetActive(true);
    ship.OnTriggerEnter2D(*star);
    EXPECT_FALSE(star->activeSelf());  // back in its pool, not destroyed
    EXPECT_FALSE(MagnetScript::playercol);
    EXPECT_EQ(GameManager::StarsNow, 1);

    GameObject& gem = Thing("Gem");
    const engine::ObjectRef gemRef = gem.ref();
    ship.OnTriggerEnter2D(gem);
    EXPECT_EQ(GameManager::GemsNow, 1);
    GameObject& power = Thing("Powerup");
    const engine::ObjectRef powerRef = power.ref();
    ship.OnTriggerEnter2D(power);
    EXPECT_TRUE(ship.tripleshot);

    auto named = [&](const char* name) {
        int n = 0;
        for (GameObject* o : world.objects())
            if (o && o->name == name) ++n;
        return n;
    };
    EXPECT_EQ(named("StarTakenFx"), 1);
    EXPECT_EQ(named("GemTakenFx"), 1);
    EXPECT_EQ(named("PowerTakenFx"), 1);
    Frames(1);
    EXPECT_FALSE(gemRef);
    EXPECT_FALSE(powerRef);
    EXPECT_TRUE(star->activeInHierarchy() == false);
    // With the frame above this makes 16 frames or 0.27 s, and the 20 below bring it to 0.6 s,
    // past the 0.5 s of the other effects.
    Frames(15);  // 0.25 s: the power-up effect is gone, the others stay 0.5 s
    EXPECT_EQ(named("PowerTakenFx"), 0);
    EXPECT_EQ(named("StarTakenFx"), 1);
    Frames(20);
    EXPECT_EQ(named("StarTakenFx"), 0);
    EXPECT_EQ(named("GemTakenFx"), 0);
}

TEST_F(ShipTest, HealthPickupUsesTheShipsOwnFixedThresholds) {
    // A pickup adds 15 up to a fixed health of 90 for ship 1 and 140 for the others, with no cap,
    // so 90 becomes 105 and 140 becomes 155. These limits do not follow the full health, which is
    // 70 by default for ships 2 to 5. The ship removes the pickup itself at exactly 100 or 150,
    // without adding health.
    struct Case {
        int ship;
        float before, after;
        bool consumedByShip;
    } cases[] = {
        {1, 90, 105, false},  {1, 89.5f, 104.5f, false}, {1, 92, 92, false},   {1, 100, 100, true},
        {1, 105, 105, false}, {2, 140, 155, false},      {2, 141, 141, false}, {2, 150, 150, true},
        {3, 70, 85, false},   {5, 150, 150, true},       {4, 100, 115, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "ship " << c.ship << " at " << c.before);
        TearDown();
        SetUp();
        Build();
        ShipBase& ship = Show(c.ship);
        // Set after Show, because the ship's start fills the run's health and would overwrite it.
        GameManager::PlayerHealth = c.before;
        GameObject& pickup = Thing("Health");
        const engine::ObjectRef ref = pickup.ref();
        ship.OnTriggerEnter2D(pickup);
        EXPECT_FLOAT_EQ(GameManager::PlayerHealth, c.after);
        Frames(1);
        EXPECT_EQ(static_cast<bool>(ref), !c.consumedByShip);
    }
}

TEST_F(ShipTest, ContactThroughThePhysicsReachesTheShip) {
    Build();
    ShipBase& ship = Show(2);
    Frames(1);
    world.BeginBuild();
    auto& enemy = world.CreateObject("Enemy", "Enemy");
    // Placed right on the ship, so the colliders overlap from the first step and the contact comes
    // from the physics instead of a direct call.
    enemy.SetPosition(ship.gameObject().position());
    enemy.AddComponent<physics::Rigidbody2D>().gravityScale = 0;
    enemy.AddComponent<physics::BoxCollider2D>().size = {0.6f, 0.6f};
    world.EndBuild();
    const engine::ObjectRef ref = enemy.ref();
    Frames(3);
    // Ship 2 starts with 70, and one enemy hit costs 10. Three frames of overlap must still count
    // as a single hit.
    EXPECT_EQ(GameManager::PlayerHealth, 60);
    EXPECT_FALSE(ref);
}

TEST_F(ShipTest, ShipDiesWhenTheRunsHealthIsUsedUp) {
    prefs::Current().SetInt("VibOn", 1);
    Build();
    ShipBase& ship = Show(3);
    Frames(2);
    // Below 0 rather than exactly 0, as a last hit can cost more than the health that is left.
    GameManager::PlayerHealth = -3;
    Frames(1);
    EXPECT_FALSE(ship.gameObject().activeSelf());
    EXPECT_EQ(device::requests().vibrations, 1);
    EXPECT_EQ(device::requests().lastVibrationMs, 60);
    auto explosions = [&] {
        int n = 0;
        for (GameObject* o : world.objects())
            if (o && o->name == "ShipExplosionFx") ++n;
        return n;
    };
    EXPECT_EQ(explosions(), 1);
    Frames(60);
    EXPECT_EQ(explosions(), 1);  // a hidden ship does nothing more
    // 60 + 70 frames are about 2.17 s, just past the explosion's 2 s.
    Frames(70);
    EXPECT_EQ(explosions(), 0);  // removed 2 s after the death
}

TEST_F(ShipTest, RespawnedShipBlinksAndTakesNoDamageForTwoSeconds) {
    Build();
    ShipBase& ship = Show(2);
    auto* sprite = ship.gameObject().GetComponent<render::SpriteRenderer>();
    auto* shield = ship.gameObject().GetComponent<RespawnShield>();
    ASSERT_NE(sprite, nullptr);
    ASSERT_NE(shield, nullptr);
    EXPECT_FALSE(shield->up());  // brought into the run: no shield
    GameManager::PlayerHealth = 0;
    Frames(1);
    ASSERT_FALSE(ship.gameObject().activeSelf());
    // Health is restored before the ship is shown again; at 0 it would die once more in its next
    // frame.
    GameManager::PlayerHealth = 70;
    ship.gameObject().SetActive(true);  // the respawn shows it again

    // The ship is drawn dim and bright in turn while the shield is up.
    std::vector<float> alphas;
    // Half a second is sampled, well inside the shield's two seconds, and must contain both dim
    // and fully bright frames.
    for (int i = 0; i < 30; ++i) {
        Frames(1);
        alphas.push_back(sprite->color.a);
    }
    EXPECT_LT(*std::min_element(alphas.begin(), alphas.end()), 0.5f);
    EXPECT_EQ(*std::max_element(alphas.begin(), alphas.end()), 1.f);

    // Hits of every kind cost nothing, though their other effects happen.
    GameObject& enemy = Thing("Enemy");
    const engine::ObjectRef enemyRef = enemy.ref();
    ship.OnTriggerEnter2D(enemy);
    ship.OnTriggerEnter2D(Thing("Dodge"));
    auto& missile = world.CreateObject("missile", "Dodge");
    // The missile deals its damage in its own handler, not in the ship's, so the shield has to
    // hold on that path too.
    missile.AddComponent<Bullet_Boss>().OnTriggerEnter2D(ship.gameObject());
    EXPECT_EQ(GameManager::PlayerHealth, 70);
    Frames(1);
    EXPECT_FALSE(enemyRef);

    // Two seconds of game time after the respawn the ship is whole again and can be hurt.
    Frames(90);
    EXPECT_FALSE(shield->up());
    EXPECT_EQ(sprite->color.a, 1.f);
    ship.OnTriggerEnter2D(Thing("Enemy"));
    missile.GetComponent<Bullet_Boss>()->OnTriggerEnter2D(ship.gameObject());
    // The enemy costs 10 and the missile 5, so 70 drops to 55: both paths do damage again.
    EXPECT_EQ(GameManager::PlayerHealth, 55);
}

TEST_F(ShipTest, StarMagnetFollowsTheShip) {
    Build();
    ShipBase& ship = Show(1);
    // The z of 3 shows that the magnet takes over x and y but stays at z 0.
    ship.gameObject().SetPosition({1.25f, -2.5f, 3});
    Frames(1);
    ASSERT_TRUE(ship.starMagnet);
    EXPECT_EQ(ship.starMagnet->tag, "StarMagnet");
    const engine::Vec3 at = ship.starMagnet->position();
    EXPECT_FLOAT_EQ(at.x, 1.25f);
    EXPECT_FLOAT_EQ(at.y, -2.5f);
    EXPECT_FLOAT_EQ(at.z, 0);
}

}  // namespace
