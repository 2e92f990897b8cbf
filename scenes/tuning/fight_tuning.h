// Every number of the fight in one place: spawner slots, enemy speeds and guns, pickups, the
// mini-boss and boss encounters, their weapons, and how the pressure rises during a run.
// Times are seconds of game time, speeds world units per second, the view is 5.6 x 10 units
// (x within about +-2.8, the top edge at y = 5).
#pragma once

#include <array>

#include "fight/fight_slots.h"
#include "platform/engine/math.h"

namespace fight_tuning {

// ---- pacing ---------------------------------------------------------------------------------
// The run's pacing, one stage per row, in seconds of play (game over and the pause do not
// count): the pressure rises every 35 s or so through the first five minutes, then slowly.
// Each row gives the reloads of the five enemy slots (0: closed) and the pressure that makes
// enemies and their shots faster and their guns reload sooner. The slots stand still during
// the fights (the first mini-boss at 17 s of between-fights time, then every 17 s; the first
// boss after 75 s of it, between 2 and 3 minutes into the run).
//   slot 0 rock (hazard), 1 chaser, 2 shooting minion, 3 seeker, 4 the pair raider + gunship
// The first 15 s teach: a few minions that fire straight down, chasers and a rock to step
// aside from. From 15 s at least three enemies are in play between fights, and
// the shots are aimed: minions and gunships fire at the ship and rocks fall toward it, so a
// ship that never moves is worn down within a minute while one that moves lives on.
struct PaceStage {
    float from;
    fight_slots::PerEnemySlot<float> reload;
    float pressure;
};
// clang-format off
inline constexpr PaceStage kPacing[] = {
    //  from   rock   chaser minion seeker pair    pressure
    {   0,   {6.0f,  3.5f,  2.4f,  0,     0},     0},      // teach
    {  12,   {2.4f,  1.9f,  1.3f,  0,     4.0f},  0.05f},  // aimed shots; three in play from 15 s
    {  45,   {2.4f,  1.9f,  1.3f,  0,     4.0f},  0.15f},
    {  80,   {2.3f,  1.9f,  1.3f,  4.5f,  3.9f},  0.25f},  // seekers
    { 115,   {2.2f,  1.8f,  1.3f,  4.0f,  3.8f},  0.35f},
    { 150,   {2.1f,  1.8f,  1.3f,  3.8f,  3.6f},  0.45f},
    { 185,   {2.0f,  1.8f,  1.25f, 3.6f,  3.4f},  0.55f},
    { 220,   {1.9f,  1.7f,  1.25f, 3.4f,  3.2f},  0.65f},
    { 255,   {1.8f,  1.6f,  1.2f,  3.2f,  3.0f},  0.75f},
    { 290,   {1.7f,  1.5f,  1.2f,  3.0f,  2.8f},  0.85f},
    { 450,   {1.6f,  1.4f,  1.1f,  2.8f,  2.6f},  1},
};
// clang-format on
// First arrivals of the slots the opening stage opens: a minion to shoot at first, then a
// chaser, then a rock to step aside from.
inline constexpr fight_slots::PerEnemySlot<float> kSpawnFirstDelay{9.f, 4.5f, 1.5f, 0, 0};
// Between fights, from 15 s of play, at least three enemies are in play: when kills leave
// fewer, the next due of the chaser and seeker slots sends at once (they do not shoot).
inline constexpr int kEnemyFloor = 3;
inline constexpr float kEnemyFloorFrom = 14;  // filled a moment before 15 s
inline constexpr fight_slots::PerEnemySlot<bool> kEnemyFloorSlots{false, true, false, true, false};
// Minions fire straight down until this pressure, then at the ship.
inline constexpr float kMinionAimFrom = 0.05f;
// Aimed guns turn at most this far from straight down.
inline constexpr float kAimCone = 30;  // degrees

// Health comes often: a ship that moves makes good the shots it could not avoid, while most
// of it falls beside a ship that never moves. The power shot is a treat that also shortens
// encounters.
inline constexpr fight_slots::PerPickupSlot<float> kPickupFirstDelay{12.f, 20.f};
inline constexpr fight_slots::PerPickupSlot<float> kPickupReload{8.f, 16.f};
inline constexpr float kPickupFallSpeed = 1.3f;
// Stars are dropped at rest and fall under a tenth of gravity: about four seconds to cross
// the view, time enough to fly into them. The gem drifts down slowly: it is the prize and the
// ship must fly up to it.
inline constexpr float kStarGravity = 0.1f;
inline constexpr float kGemFallSpeed = 0.7f;

// At full pressure enemies fly 35% faster and guns fire 40% more often; health pickups are
// left alone so a long run stays winnable.
inline constexpr float kSpeedGainAtFull = 0.35f;
inline constexpr float kGunRateAtFull = 1.4f;

// ---- basic enemies -------------------------------------------------------------------------
// Hazard (slot 0, "Dodge"): a rock that cannot be shot, falling on a slant toward where the
// ship was when it appeared: slow enough to read and step aside from, sure to find a ship that
// never moves.
inline constexpr float kRockFallSpeed = 1.7f;
inline constexpr float kRockSway = 0.1f, kRockSwayHz = 0.22f;
inline constexpr float kRockSpin = 40;  // degrees per second
// Chaser (slot 1): slower than any ship's finger, so it is always escapable, but it punishes
// hovering in one place.
inline constexpr float kChaserSpeed = 1.3f;
// Shooting minion (slot 2): drifts down weaving, fires slow pellets, drops a star.
inline constexpr float kMinionFallSpeed = 0.65f;
inline constexpr float kMinionSway = 0.7f, kMinionSwayHz = 0.25f;
inline constexpr float kMinionFirstShot = 0.9f, kMinionReload = 4.4f;
inline constexpr float kPelletSpeed = 2.4f;
inline constexpr float kMinionHaloSpin = 120;  // its animation, degrees per second
// Seeker (slot 3): a homing shot that turns gently (dodgeable by a sidestep), drops a star
// when shot and burns out after a while so it never circles forever.
inline constexpr float kSeekerSpeed = 2.1f, kSeekerTurn = 100, kSeekerLife = 7;
// The pair of slot 4: a fast diving raider and a slower gunship with one forward gun. The
// pair keeps coming during mini-boss fights, so there is always something to score.
inline constexpr float kRaiderFallSpeed = 2.8f, kRaiderSway = 0.5f, kRaiderSwayHz = 0.6f;
inline constexpr float kGunshipFallSpeed = 1.2f;
inline constexpr float kGunshipFirstShot = 1.2f, kGunshipReload = 4.4f;
inline constexpr float kBoltSpeed = 3.6f;
// The warden's aimed cannon shell: slow and big, easy to read and step aside from.
inline constexpr float kShellSpeed = 2.6f;

// ---- encounters ------------------------------------------------------------------------------
// Mini-boss every 17 s of between-fights time (the game's fixed rhythm); the first boss after
// 80 s, so a run meets four mini-bosses first and the boss comes between 2 and 3 minutes in;
// then one every 25 s.
inline constexpr float kMiniBossReload = 17;
inline constexpr float kFirstBossDelay = 75;

// Mini-boss guns: readable patterns of "Dodge" shots, with gaps to fly through; the warden's
// cannons fire slow shells at the ship.
struct TwinGun {
    std::array<float, 2> firstDelay, reload;
};
inline constexpr TwinGun kWardenGuns{{0.8f, 1.8f}, {2.0f, 2.0f}};   // alternating cannons
inline constexpr TwinGun kHiveGuns{{1.0f, 1.0f}, {2.0f, 2.0f}};     // paired bursts
inline constexpr TwinGun kSeederGuns{{1.5f, 3.0f}, {3.0f, 3.0f}};   // homing drones
inline constexpr TwinGun kLancerGuns{{0.5f, 0.75f}, {0.9f, 0.9f}};  // fast fans
// How long the mini-boss's guns take to reload against the reloads above, by the mini-boss
// fights already won in the run: the first ones teach the patterns (the last entry holds).
inline constexpr std::array<float, 5> kMiniBossReloadByFight{3.0f, 2.4f, 1.9f, 1.4f, 1.0f};
inline constexpr float kDroneSpeed = 1.5f, kDroneTurn = 70, kDroneLife = 8;
inline constexpr int kHiveMinions = 4;
inline constexpr float kHiveRingSpin = 45;
inline constexpr float kHiveMinionReload = 3.4f;

// Boss guns: every gun fires in the boss's first frame (the weapons' rule), then at these
// reloads. Homing boss bullets are slow turners with a short life; straight shots are fast.
struct FourGuns {
    float a, b, c, d;
};
struct ThreeTimers {
    float t1, t2, t3;
};
inline constexpr float kBossBoltSpeed = 4.5f, kBossPelletSpeed = 3.2f;
inline constexpr float kBossMissileSpeed = 1.9f, kBossMissileTurn = 55, kBossMissileLife = 4;
// A missile swells at its gun this long before it flies, glowing in this colour.
inline constexpr float kBossMissileWindup = 0.6f;
inline constexpr engine::Color kMissileChargeGlow{1, 0.35f, 0.85f, 0.8f};
// How long the boss's guns take to reload against the reloads below, by the boss fights
// already won in the run: the first boss of a run leaves room to learn it, the later ones
// press harder each time (the last entry holds from then on).
inline constexpr std::array<float, 5> kBossReloadByFight{3.0f, 1.0f, 0.9f, 0.8f, 0.72f};
inline constexpr FourGuns kDreadnoughtGuns{1.5f, 4.2f, 2.3f, 3.2f};
inline constexpr ThreeTimers kMatriarchGuns{1.7f, 2.5f, 4.4f};
inline constexpr FourGuns kCrabGuns{2.0f, 3.8f, 1.6f, 4.6f};
inline constexpr ThreeTimers kEyeGuns{1.2f, 2.1f, 3.8f};
inline constexpr FourGuns kFortressGuns{1.9f, 4.0f, 2.6f, 3.4f};
inline constexpr int kFortressEscorts = 3;
inline constexpr FourGuns kTwinCoreWeapon{2.1f, 4.6f, 2.9f, 3.9f};
inline constexpr ThreeTimers kTwinCorePurple{2.6f, 3.4f, 5.4f};

// ---- encounter movement -----------------------------------------------------------------------
// Each mini-boss and boss glides in from (0, 3) to its holding line, then moves in its own
// figure (see fight/mover.h): slow, wide sweeps that leave room to get under it, the strafers
// a little slower than a ship can slide. The holding lines keep the whole picture (and its ring
// of escorts) below the heads-up display's band over the whole figure on a 9:16 screen; on a
// taller screen the band reaches lower and the mover lowers the line to match.
struct Motion {
    float speed, holdY;
    engine::Vec2 amplitude, frequency;
};
inline constexpr Motion kWardenMotion{1.2f, 2.1f, {1.6f, 0.3f}, {0.09f, 0.2f}};     // hover
inline constexpr Motion kHiveMotion{1.2f, 1.85f, {1.0f, 0.35f}, {0.1f, 0.1f}};      // orbit
inline constexpr Motion kSeederMotion{1.0f, 2.05f, {1.4f, 0.45f}, {0.09f, 0.18f}};  // hover
inline constexpr Motion kLancerMotion{1.4f, 2.25f, {2.0f, 0.25f}, {0, 0.3f}};       // strafe
inline constexpr Motion kDreadnoughtMotion{0.8f, 1.7f, {1.3f, 0.2f}, {0.07f, 0.14f}};
inline constexpr Motion kMatriarchMotion{0.8f, 2.0f, {1.2f, 0.4f}, {0.08f, 0.08f}};
inline constexpr Motion kCrabMotion{1.1f, 2.15f, {1.6f, 0.2f}, {0, 0.2f}};
inline constexpr Motion kEyeMotion{0.8f, 1.7f, {1.5f, 0.3f}, {0.11f, 0.07f}};
inline constexpr Motion kFortressMotion{0.8f, 1.35f, {0.9f, 0.15f}, {0.05f, 0.1f}};
inline constexpr Motion kTwinCoreMotion{0.8f, 2.3f, {1.4f, 0.35f}, {0.1f, 0.2f}};
// Radii of the escort rings of the hive and the fortress.
inline constexpr float kHiveRingRadius = 1.15f;
inline constexpr float kFortressRingRadius = 1.5f;

// ---- backdrop --------------------------------------------------------------------------------
// Slow parallax so the eye stays on the fight: far stars crawl, near stars pass in ~12 s.
inline constexpr float kFarStarsSpeed = -0.5f;
inline constexpr float kMidStarsSpeed = -1.1f;
inline constexpr float kNearStarsSpeed = -2.4f;
inline constexpr float kNebulaWidth = 10;
inline constexpr float kPlanetSpin = 3;  // degrees per second

}  // namespace fight_tuning
