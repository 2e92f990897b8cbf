// The constants of the five upgrade panels, one row per ship: `Upgrades` for ship 1 and
// `Upgrades1` ... `Upgrades4` for ships 2 to 5. The panels behave alike; only these differ.
//
// Each track has five steps. Health and damage are whole numbers, so "refused above 124" and
// "refused at 125 or more" are the same rule: a track is refused at its maximum or more, and
// shows "Max" there. The speed track is refused unless the fire interval is above its limit
// (the single-precision interval compared with the decimal limit in double precision), and it
// shows "Max" when its rate display reaches `rateMax`.
#pragma once

namespace hangar {

struct UpgradeConstants {
    const char* panel;      // the panel's component
    const char* keySuffix;  // appended to every store key of the ship ("" for ship 1)
    int healthDefault, healthStep, healthMax;
    int damageDefault, damageStep, damageMax;
    float intervalDefault, intervalStep;  // seconds; a step lowers the interval
    double intervalLimit;                 // a speed step only while the interval is above this
    int rateDefault, rateStep, rateMax;   // the fire-rate display, shown with "BPS"
    int firstPrice;                       // stars; each step of a track costs twice the last
    int add1000Stars;                     // what the panel's Add1000 adds
};

// clang-format off
inline constexpr UpgradeConstants kUpgradeConstants[5] = {
    // panel       suffix health        damage        interval             rate          price  add
    {"Upgrades",  "",  100, 5, 125,  10, 2, 20,  0.2f,  0.01f, 0.15,  15, 5, 40,  100,  10000},
    {"Upgrades1", "1",  75, 5, 100,  20, 1, 25,  0.18f, 0.01f, 0.13,  25, 5, 50,  100,  1000},
    {"Upgrades2", "2", 100, 5, 125,  15, 1, 20,  0.2f,  0.01f, 0.15,  15, 5, 40,  100,  1000},
    {"Upgrades3", "3", 125, 5, 150,  25, 1, 30,  0.15f, 0.01f, 0.1,   20, 5, 45,  100,  1000},
    {"Upgrades4", "4",  75, 5, 100,  20, 1, 25,  0.18f, 0.01f, 0.13,  15, 5, 40,  100,  1000},
};
// clang-format on

// Every panel fills its bars as health / 200, damage / 40 and rate display / 90, so a track at
// its maximum shows a partly filled bar.
inline constexpr float kHealthBarDivisor = 200;
inline constexpr float kDamageBarDivisor = 40;
inline constexpr float kRateBarDivisor = 90;

}  // namespace hangar
