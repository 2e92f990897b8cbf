// Every number of the fight in one place: spawner slots, enemy speeds and guns, pickups, the
// mini-boss and boss encounters, their weapons, and how the pressure rises during a run.
// Times are seconds of game time, speeds world units per second, the view is 5.6 x 10 units
// (x within about +-2.8, the top edge at y = 5).
#pragma once

#include <array>

#include "platform/engine/math.h"

namespace tuning {

// ---- spawner slots ---------------------------------------------------------------------------
// A run opens gently: hazards first, then chasers and minions, the pair of slot 4 last. The
// reloads at pressure 0 put about one enemy on screen per second; shooting minions (slot 2)
// and seekers (slot 3) are the star sources, so they come often: with the bot's aim about a
// star every two seconds between fights, enough for the 250-stars-in-one-life mission in a
// long run and the stored star missions in a handful of runs.
inline constexpr std::array<float, 5> kSpawnFirstDelay{1.5f, 4.5f, 2.5f, 8.f, 11.f};
inline constexpr std::array<float, 5> kSpawnReload{2.8f, 3.6f, 2.2f, 3.8f, 6.5f};
// Health comes a little more often than it can be used up by careless flying; the power shot
// is a treat that also shortens encounters.
inline constexpr std::array<float, 2> kPickupFirstDelay{15.f, 21.f};
inline constexpr std::array<float, 2> kPickupReload{16.f, 22.f};
inline constexpr float kPickupFallSpeed = 1.3f;
// Stars are dropped at rest and fall under a tenth of gravity: about four seconds to cross
// the view, time enough to fly into them. The gem drifts down slowly: it is the prize and the
// ship must fly up to it.
inline constexpr float kStarGravity = 0.1f;
inline constexpr float kGemFallSpeed = 0.7f;

// ---- pressure over a run ---------------------------------------------------------------------
// Half from time between fights, half from score; full after ten minutes and 1500 points.
// At full pressure slots reload 1.8x as often, enemies fly 35% faster and guns fire 40% more
// often; health pickups are left alone so a long run stays winnable.
inline constexpr float kSecondsToFullPressure = 600;
inline constexpr int kScoreToFullPressure = 1500;
inline constexpr float kPressureSteps = 10;
inline constexpr float kSpawnRateAtFull = 1.8f;
inline constexpr float kSpeedGainAtFull = 0.35f;
inline constexpr float kGunRateAtFull = 1.4f;

// ---- basic enemies -------------------------------------------------------------------------
// Hazard (slot 0, "Dodge"): a rock that cannot be shot; slow enough to read, swaying a little
// so a parked ship is not safe.
inline constexpr float kRockFallSpeed = 1.7f;
inline constexpr float kRockSway = 0.35f, kRockSwayHz = 0.22f;
inline constexpr float kRockSpin = 40;  // degrees per second
// Chaser (slot 1): slower than any ship's finger, so it is always escapable, but it punishes
// hovering in one place.
inline constexpr float kChaserSpeed = 1.6f;
// Shooting minion (slot 2): drifts down weaving, fires slow pellets, drops a star.
inline constexpr float kMinionFallSpeed = 0.9f;
inline constexpr float kMinionSway = 0.7f, kMinionSwayHz = 0.25f;
inline constexpr float kMinionFirstShot = 0.9f, kMinionReload = 1.9f;
inline constexpr float kPelletSpeed = 3.0f;
inline constexpr float kMinionHaloSpin = 120;  // its animation, degrees per second
// Seeker (slot 3): a homing shot that turns gently (dodgeable by a sidestep), drops a star
// when shot and burns out after a while so it never circles forever.
inline constexpr float kSeekerSpeed = 2.1f, kSeekerTurn = 100, kSeekerLife = 7;
// The pair of slot 4: a fast diving raider and a slower gunship with one forward gun. The
// pair keeps coming during mini-boss fights, so there is always something to score.
inline constexpr float kRaiderFallSpeed = 2.8f, kRaiderSway = 0.5f, kRaiderSwayHz = 0.6f;
inline constexpr float kGunshipFallSpeed = 1.2f;
inline constexpr float kGunshipFirstShot = 1.2f, kGunshipReload = 2.2f;
inline constexpr float kBoltSpeed = 4.2f;

// ---- encounters ------------------------------------------------------------------------------
// Mini-boss every 17 s of between-fights time (the game's fixed rhythm); the first boss after
// 45 s so a run meets two mini-bosses first, then every 25 s.
inline constexpr float kMiniBossReload = 17;
inline constexpr float kFirstBossDelay = 45;

// Mini-boss guns: readable patterns of "Dodge" shots, with gaps to fly through.
struct TwinGun {
    std::array<float, 2> firstDelay, reload;
};
inline constexpr TwinGun kWardenGuns{{0.6f, 1.2f}, {1.2f, 1.2f}};   // alternating cannons
inline constexpr TwinGun kHiveGuns{{1.0f, 1.0f}, {2.0f, 2.0f}};     // paired bursts
inline constexpr TwinGun kSeederGuns{{1.5f, 3.0f}, {3.0f, 3.0f}};   // homing drones
inline constexpr TwinGun kLancerGuns{{0.5f, 0.75f}, {0.9f, 0.9f}};  // fast fans
inline constexpr float kDroneSpeed = 1.5f, kDroneTurn = 70, kDroneLife = 8;
inline constexpr int kHiveMinions = 4;
inline constexpr float kHiveRingSpin = 45;
inline constexpr float kHiveMinionReload = 2.6f;

// Boss guns: every gun fires in the boss's first frame (the weapons' rule), then at these
// reloads. Homing boss bullets are slow turners with a short life; straight shots are fast.
struct FourGuns {
    float a, b, c, d;
};
struct ThreeTimers {
    float t1, t2, t3;
};
inline constexpr float kBossBoltSpeed = 4.5f, kBossPelletSpeed = 3.2f;
inline constexpr float kBossMissileSpeed = 2.2f, kBossMissileTurn = 70, kBossMissileLife = 5;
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
inline constexpr Motion kWardenMotion{1.2f, 2.1f, {1.6f, 0.3f}, {0.12f, 0.25f}};    // hover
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

}  // namespace tuning
