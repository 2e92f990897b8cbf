// Tuning of the ships and the arena: gun layouts, bullets, pool sizes, bounds and camera.
// Gun points are relative to the ship's centre, facing in degrees (0 straight up, positive
// turns left). Each ship flies differently:
//   1 VANGAURD   twin parallel guns; power adds a nose gun and a narrow fan
//   2 PHEONIX    three-way spread; power opens wide wings of fire to the sides
//   3 TERMITE    one heavy, slow shell; power adds two parallel side cannons
//   4 SPARROW    tight twin needles, fastest bullets and fastest fire; power adds four more
//   5 JUGGARNAUT three broad parallel guns; power adds a wide four-way fan
#pragma once

#include <span>

#include "platform/engine/math.h"

namespace ship_tuning {

struct GunPoint {
    float x, y, angle;
};

struct ShipLayout {
    const char* name;         // as the mission texts call the ship
    const char* shape;        // ship picture (scenes/art/ship_art.cpp)
    const char* bulletShape;  // bullet picture
    engine::Color color;      // the ship's colour, also its bullets' and glow's
    engine::Vec2 size;        // sprite size; the collider is a little smaller
    std::span<const GunPoint> single;
    std::span<const GunPoint> power;
    float bulletSpeed;        // world units per second
    engine::Vec2 bulletSize;  // sprite and collider
    float fastestInterval;    // shortest fire interval the upgrades reach, seconds
    int poolCount;            // bullets pooled for this ship (no growth)
};

inline constexpr GunPoint kVangaurdSingle[] = {{-0.16f, 0.45f, 0}, {0.16f, 0.45f, 0}};
inline constexpr GunPoint kVangaurdPower[] = {{0, 0.55f, 0}, {-0.3f, 0.3f, 12}, {0.3f, 0.3f, -12}};

inline constexpr GunPoint kPheonixSingle[] = {{0, 0.5f, 0}, {-0.22f, 0.35f, 7}, {0.22f, 0.35f, -7}};
inline constexpr GunPoint kPheonixPower[] = {
    {-0.42f, 0.1f, 22}, {0.42f, 0.1f, -22}, {-0.5f, 0, 32}, {0.5f, 0, -32}};

inline constexpr GunPoint kTermiteSingle[] = {{0, 0.55f, 0}};
inline constexpr GunPoint kTermitePower[] = {{-0.32f, 0.35f, 0}, {0.32f, 0.35f, 0}};

inline constexpr GunPoint kSparrowSingle[] = {{-0.08f, 0.5f, 0}, {0.08f, 0.5f, 0}};
inline constexpr GunPoint kSparrowPower[] = {
    {-0.2f, 0.4f, 6}, {0.2f, 0.4f, -6}, {-0.4f, 0.15f, 0}, {0.4f, 0.15f, 0}};

inline constexpr GunPoint kJuggarnautSingle[] = {{-0.4f, 0.3f, 0}, {0, 0.5f, 0}, {0.4f, 0.3f, 0}};
inline constexpr GunPoint kJuggarnautPower[] = {
    {-0.25f, 0.4f, 10}, {0.25f, 0.4f, -10}, {-0.55f, 0.1f, 18}, {0.55f, 0.1f, -18}};

// Pool counts cover each ship's power shot at its fastest interval from the bottom of the
// screen, with a fifth or more to spare (tests/game/ships_pool_capacity_test.cpp).
// clang-format off
inline constexpr ShipLayout kShips[5] = {
    // name        shape    bullet     colour                  size          single gun points  power gun points   speed bullet size     fastest pool
    {"VANGAURD",   "ship1", "bullet1", {0.35f, 0.65f, 1, 1},   {1, 1},       kVangaurdSingle,   kVangaurdPower,    12,   {0.1f, 0.36f},  0.14f,  48},
    {"PHEONIX",    "ship2", "bullet2", {1, 0.5f, 0.15f, 1},    {1.1f, 1},    kPheonixSingle,    kPheonixPower,     13,   {0.1f, 0.32f},  0.12f,  72},
    {"TERMITE",    "ship3", "bullet3", {0.4f, 0.95f, 0.35f, 1}, {1, 1.05f},  kTermiteSingle,    kTermitePower,     10,   {0.18f, 0.48f}, 0.14f,  36},
    {"SPARROW",    "ship4", "bullet4", {1, 0.88f, 0.25f, 1},   {0.85f, 1},   kSparrowSingle,    kSparrowPower,     16,   {0.07f, 0.42f}, 0.09f,  68},
    {"JUGGARNAUT", "ship5", "bullet5", {0.78f, 0.42f, 1, 1},   {1.2f, 1},    kJuggarnautSingle, kJuggarnautPower,  12,   {0.12f, 0.36f}, 0.12f,  76},
};
// clang-format on

// Stars dropped by minions and homing shots; the only item allowed to grow, so a drop is
// never lost to a full pool.
inline constexpr int kStarPoolCount = 40;
inline constexpr engine::Vec2 kStarSize{0.4f, 0.4f};
inline constexpr float kStarGravityScale = 0.12f;  // until the fight gives stars their fall

inline constexpr engine::Vec3 kShipStart{0, -3, 0};
// After a respawn the ship takes no damage for a while and blinks (dim for half a period).
inline constexpr float kRespawnShieldSeconds = 2;
inline constexpr float kRespawnBlinkPeriod = 0.2f;
inline constexpr float kRespawnBlinkDimAlpha = 0.3f;
inline constexpr engine::Vec2 kStarMagnetSize{3, 3};

// Play-area edges (the Boundary components). The top and side edges stand clear of the view so
// that nothing made on the top edge (enemies and pickups at y = 5) or on a column beyond the
// side of a narrow screen (column 3) touches one of them on its way in; their overhangs close
// the corners between them.
inline constexpr float kEdgeWidth = 0.8f;
inline constexpr float kTopClearance = 2.0f;
inline constexpr float kSideClearance = 1.2f;
inline constexpr float kBottomClearance = 0;
inline constexpr float kTopBottomOverhang = 5;
inline constexpr float kSideOverhang = 6.5f;
// The catch area below everything (LowerBoundary) destroys whatever falls that far without an
// edge removal of its own. It lies out of reach of the ship: a drag can ask the physics to put
// the ship as far as 10 units below the view before its bounds bring it back, and whatever it
// touches there in that step it touches for real.
inline constexpr float kLowerCatchTop = -18;
inline constexpr engine::Vec2 kLowerCatchSize{80, 2};

inline constexpr float kCameraSmoothX = 0.3f;  // camera x per unit of ship x
inline constexpr float kShakeSeconds = 0.3f;
inline constexpr float kShakeAmplitude = 0.12f;

}  // namespace ship_tuning
