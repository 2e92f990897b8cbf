// The six enemy templates of the spawner and the straight and homing enemy shots.
#include <array>

#include "fight/bullet_boss.h"
#include "fight/enemy_ai.h"
#include "fight/enemy_bullet.h"
#include "fight/fight_director.h"
#include "fight/homing.h"
#include "fight/launch_windup.h"
#include "fight/mini_boss_homing.h"
#include "fight/minion_script.h"
#include "fight/minion_shoot.h"
#include "fight/mover.h"
#include "fight/rotate.h"
#include "run/accessibility.h"
#include "scenes/gameplay/fight_content.h"
#include "scenes/tuning/fight_tuning.h"

namespace fight_content {

namespace T = fight_tuning;

namespace {

// Describes the spawner's enemies and the enemy shots as recipes that run on a fresh object:
// collider and picture, then a mover or steering component, a gun for some, and a rule for
// removal. Speeds and reloads are scaled by pressure inside the recipe, so each new object takes
// the pressure of its own moment. Armed enemies point at the shot templates defined further down,
// which the bosses use too. Enemies are fetched by index and shots through functions that return
// one lasting template each.
Mover& Fall(engine::GameObject& o, float speed, float sway, float swayHz) {
    auto& m = o.AddComponent<Mover>();
    m.pattern = MovePattern::Fall;
    m.speed = Faster(speed);
    m.amplitude = {sway, 0};
    m.frequency = {swayHz, 0};
    return m;
}

// Slot 0: a tumbling rock. Tagged "Dodge": it cannot be shot and costs 5 health on contact.
const engine::Template rock{
    "Rock", "Dodge", [](engine::GameObject& o) {
        Body(o, {0.62f, 0.62f}, layer::kEnemy);
        Sprite(o, "fight.rock", {0.75f, 0.75f}, 10);
        Fall(o, T::kRockFallSpeed, T::kRockSway, T::kRockSwayHz).towardShip = true;
        o.AddComponent<Rotate>().rotation = T::kRockSpin;
        RemoveWhenOffscreen(o);
    }};

// Slot 1: a dart that chases the ship.
const engine::Template chaser{"Chaser", "Enemy", [](engine::GameObject& o) {
                                  Body(o, {0.55f, 0.6f}, layer::kEnemy);
                                  Sprite(o, "fight.chaser", {0.7f, 0.7f}, 10);
                                  // This component moves the chaser, so there is no Fall; a second
                                  // mover would compete for the position.
                                  auto& ai = o.AddComponent<EnemyAI>();
                                  ai.speed = Faster(T::kChaserSpeed);
                                  ai.Fx_Destroy = &SmallExplosion();
                                  RemoveWhenOffscreen(o);
                              }};

// Slot 2: a weaving drone that fires pellets and drops a star when shot.
const engine::Template minion{
    "ShootingMinion", "Enemy", [](engine::GameObject& o) {
        Body(o, {0.6f, 0.6f}, layer::kEnemy);
        Sprite(o, "fight.minion", {0.72f, 0.72f}, 10);
        Fall(o, T::kMinionFallSpeed, T::kMinionSway, T::kMinionSwayHz);
        auto& muzzle = Child(o, "Muzzle", {0, -0.38f});
        if (FightDirector::pressure >= T::kMinionAimFrom) AimAtTheShip(muzzle);
        auto& gun = o.AddComponent<MinionShoot>();
        gun.firingspeed = T::kMinionFirstShot;
        gun.setspeed = Sooner(T::kMinionReload);
        gun.bullet = &Pellet();
        gun.firePoint = muzzle.ref();
        auto& script = o.AddComponent<MinionScript>();
        script.Fx_Destroy = &StarBurst();
        // Its animation: a spinning halo around the body.
        auto& halo = Child(o, "Halo", {0, 0});
        Sprite(halo, "fight.sparkle", {0.95f, 0.95f}, 9, {0.5f, 1, 1, 0.6f});
        auto& spin = halo.AddComponent<Rotate>();
        spin.rotation = T::kMinionHaloSpin;
        script.Manim = &spin;
        RemoveWhenOffscreen(o);
    }};

// Slot 3: a seeker missile that steers at the ship and drops a star when shot.
const engine::Template seeker{"Seeker", "Enemy", [](engine::GameObject& o) {
                                  Body(o, {0.32f, 0.62f}, layer::kEnemy);
                                  Sprite(o, "fight.seeker", {0.45f, 0.75f}, 11);
                                  auto& h = o.AddComponent<Homing>();
                                  h.speed = Faster(T::kSeekerSpeed);
                                  // The turn rate is not scaled: under pressure the seeker flies
                                  // faster but turns no quicker, which widens its curves.
                                  h.rotateSpeed = T::kSeekerTurn;
                                  h.Fx_Destroy = &SmallExplosion();
                                  // A seeker that keeps steering at the ship may never leave the
                                  // view, so a timer limits its life as well as the edge rule.
                                  engine::Destroy(o.ref(), T::kSeekerLife);
                                  RemoveWhenOffscreen(o);
                              }};

// Slot 4, first of the pair: a fast diving raider.
const engine::Template raider{"Raider", "Enemy", [](engine::GameObject& o) {
                                  Body(o, {0.6f, 0.55f}, layer::kEnemy);
                                  Sprite(o, "fight.raider", {0.72f, 0.72f}, 10);
                                  Fall(o, T::kRaiderFallSpeed, T::kRaiderSway, T::kRaiderSwayHz);
                                  RemoveWhenOffscreen(o);
                              }};

// Slot 4, second of the pair: a slow gunship with one gun that fires shells at the ship.
const engine::Template gunship{"Gunship", "Enemy", [](engine::GameObject& o) {
                                   Body(o, {0.72f, 0.62f}, layer::kEnemy);
                                   Sprite(o, "fight.gunship", {0.85f, 0.85f}, 10);
                                   Fall(o, T::kGunshipFallSpeed, 0, 0);
                                   auto& muzzle = Child(o, "Muzzle", {0, -0.45f});
                                   AimAtTheShip(muzzle);
                                   auto& gun = o.AddComponent<MinionShoot>();
                                   gun.firingspeed = T::kGunshipFirstShot;
                                   gun.setspeed = Sooner(T::kGunshipReload);
                                   gun.bullet = &Shell();
                                   gun.firePoint = muzzle.ref();
                                   RemoveWhenOffscreen(o);
                               }};

const std::array<const engine::Template*, fight_slots::kEnemyTemplates> enemies{
    &rock, &chaser, &minion, &seeker, &raider, &gunship};

engine::Template StraightShot(const char* name, const char* shape, engine::Vec2 size, float speed) {
    return {name, "Dodge", [=](engine::GameObject& o) {
                Body(o, {size.x * 0.6f, size.y * 0.7f}, layer::kEnemyShot);
                Sprite(o, shape, size * accessibility::BulletDrawScale(), 20);
                o.AddComponent<EnemyBullet>().speed = Faster(speed);
                RemoveWhenOffscreen(o);
            }};
}

}  // namespace

// The index must be 0 to 5; the array access does not check it.
const engine::Template& EnemyTemplate(int index) {
    return *enemies[static_cast<size_t>(index)];
}

const engine::Template& Pellet() {
    // Built on the first call and kept for the rest of the program, so guns can store its address.
    // It also does not depend on the order in which files set up their globals.
    static const engine::Template t =
        StraightShot("Pellet", "fight.pellet", {0.22f, 0.22f}, T::kPelletSpeed);
    return t;
}

const engine::Template& Bolt() {
    static const engine::Template t =
        StraightShot("Bolt", "fight.bolt", {0.2f, 0.4f}, T::kBoltSpeed);
    return t;
}

const engine::Template& Shell() {
    static const engine::Template t =
        StraightShot("Shell", "fight.bolt", {0.26f, 0.46f}, T::kShellSpeed);
    return t;
}

const engine::Template& BossPlasma() {
    // Plasma has its own speed value, so tuning the pellet leaves it unchanged.
    static const engine::Template t =
        StraightShot("Plasma", "fight.plasma", {0.3f, 0.3f}, T::kBossPelletSpeed);
    return t;
}

// A homing boss bullet: hurts the ship by itself (5) and, tagged "Dodge", is destroyed by
// the ship for another 5. It burns out after a few seconds.
const engine::Template& BossMissile() {
    static const engine::Template t{
        "BossMissile", "Dodge", [](engine::GameObject& o) {
            Body(o, {0.22f, 0.3f}, layer::kEnemyShot);
            Sprite(o, "fight.boss_missile",
                   engine::Vec2{0.32f, 0.42f} * accessibility::BulletDrawScale(), 21);
            auto& b = o.AddComponent<Bullet_Boss>();
            b.speed = Faster(T::kBossMissileSpeed);
            b.rotateSpeed = T::kBossMissileTurn;
            b.bulletcollision = &HitSpark();
            engine::Destroy(o.ref(), T::kBossMissileLife);
            RemoveWhenOffscreen(o);
        }};
    return t;
}

// How a boss's homing missile leaves its gun: a charge swells at the gun, riding along with
// the boss, before the missile flies, so each launch can be seen coming.
const engine::Template& BossMissileLaunch() {
    static const engine::Template t{
        "BossMissileCharge", "Untagged", [](engine::GameObject& o) {
            Sprite(o, "fight.boss_missile", {0.32f, 0.42f}, 21);
            auto& glow = Child(o, "Glow", {0, 0});
            Sprite(glow, "fight.sparkle", {0.8f, 0.8f}, 20, T::kMissileChargeGlow);
            auto& w = o.AddComponent<LaunchWindup>();
            w.launch = &BossMissile();
            w.windup = T::kBossMissileWindup;
        }};
    return t;
}

// The mini-boss's homing drone: shootable ("Enemy", one point), slow to turn.
const engine::Template& HomingDrone() {
    static const engine::Template t{"HomingDrone", "Enemy", [](engine::GameObject& o) {
                                        // On the enemy layer, not the shot layer of the other
                                        // projectiles, in keeping with its "Enemy" tag.
                                        Body(o, {0.45f, 0.45f}, layer::kEnemy);
                                        Sprite(o, "fight.drone", {0.55f, 0.55f}, 11);
                                        auto& h = o.AddComponent<MiniBossHoming>();
                                        h.speed = Faster(T::kDroneSpeed);
                                        // As with the seeker, pressure raises the speed but not
                                        // the turn rate.
                                        h.rotateSpeed = T::kDroneTurn;
                                        engine::Destroy(o.ref(), T::kDroneLife);
                                        RemoveWhenOffscreen(o);
                                    }};
    return t;
}

}  // namespace fight_content
