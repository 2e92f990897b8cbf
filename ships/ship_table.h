// What differs between the five ships; everything else is the same ship (ShipBase).
#pragma once

struct ShipTraits {
    int number;                   // 1 to 5
    const char* objectTag;        // "Player", "Player2", ...
    const char* bulletTag;        // pool key of its bullets
    const char* fullHealthKey;    // int key of the health upgrade
    int defaultFullHealth;        // when the key is 0 or missing
    const char* fireIntervalKey;  // float key of the speed upgrade, seconds
    float defaultFireInterval;    // when the key is 0 or missing
    float healsAtOrBelow;         // a health pickup heals +15 at health <= this
    float fullAtExactly;          // a health pickup counts as taken at full health at this
    float firstSingleCountdown;   // single-volley countdown when the ship is first shown
};

inline constexpr float kHealthPickupHeal = 15;
inline constexpr float kDodgeDamage = 5;
inline constexpr float kEnemyDamage = 10;
inline constexpr float kPowerShotSeconds = 2;

inline constexpr ShipTraits kShipTraits[5] = {
    {1, "Player", "Shootable", "PlayerHealth", 100, "BulletSpeed", 0.2f, 90, 100, 0.2f},
    {2, "Player2", "Player2_Bullet", "PlayerHealth1", 70, "BulletSpeed1", 0.15f, 140, 150, 0},
    {3, "Player3", "Player3_Bullet", "PlayerHealth2", 70, "BulletSpeed2", 0.15f, 140, 150, 0},
    {4, "Player4", "Player4_Bullet", "PlayerHealth3", 70, "BulletSpeed3", 0.15f, 140, 150, 0},
    {5, "Player5", "Player5_Bullet", "PlayerHealth4", 70, "BulletSpeed4", 0.15f, 140, 150, 0},
};
