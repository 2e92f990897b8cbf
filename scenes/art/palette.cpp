/*
 * Computes the pale body colour of own shots and lists the colour pairs that must stay
 * distinguishable. Ship colours pass through OwnShot before they are paired, so the list compares
 * shots, not hulls.
 */
#include "scenes/art/palette.h"

#include <string>

#include "scenes/tuning/ship_tuning.h"

namespace palette {

engine::Color OwnShot(engine::Color c) {
    // Each channel covers 0.75 of its way to 1: 0.2 becomes 0.2 + 0.8 * 0.75 = 0.8. The input's
    // alpha is dropped.
    const float k = kOwnShotPaling;
    return {c.r + (1 - c.r) * k, c.g + (1 - c.g) * k, c.b + (1 - c.b) * k, 1};
}

std::vector<MustDiffer> PairsToTellApart() {
    std::vector<MustDiffer> pairs{
        {"health bar", "boss bar", kHealthBar, kBossBar},
        {"health bar", "mini-boss bar", kHealthBar, kMiniBossBar},
    };
    const struct {
        const char* name;
        engine::Color color;
    } enemyShots[] = {{"pellet", kEnemyPellet},
                      {"bolt", kEnemyBolt},
                      {"plasma", kEnemyPlasma},
                      {"missile", kEnemyMissile}},
      pickups[] = {{"star", kStarPickup},
                   {"gem", kGemPickup},
                   {"health pickup", kHealthPickup},
                   {"power shot", kPowerPickup}};
    for (const auto& ship : ship_tuning::kShips)
        for (const auto& shot : enemyShots)
            pairs.push_back({ship.name, shot.name, OwnShot(ship.color), shot.color});
    // Starting j after i gives each pair once and none with itself: four pickups make six pairs.
    for (size_t i = 0; i < std::size(pickups); ++i)
        for (size_t j = i + 1; j < std::size(pickups); ++j)
            pairs.push_back({pickups[i].name, pickups[j].name, pickups[i].color, pickups[j].color});
    return pairs;
}

}  // namespace palette
