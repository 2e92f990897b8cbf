// The sound rig every scene has: an "AudioManager" object with its AudioManager and, under an
// "SFX" object, the eleven effect players, one per role, named for it. A scene's own players
// follow the level of the role they play (EffectLevel), so the effects switch silences or
// balances them all:
//
//   index  role            clips
//   0      ship guns       shot
//   1      hits            hit
//   2      explosions      explosion
//   3      big explosions  big_explosion
//   4      enemy fire      enemy_shot
//   5      stars           star
//   6      gems            gem
//   7      power-ups       powerup
//   8      health          health
//   9      warnings        alarm, boss_warning
//   10     interface       click, popup
//
// The music players are the scene's own (AudioManager::Music).
#pragma once

#include <array>
#include <string_view>

#include "platform/engine/world.h"
#include "run/audio_manager.h"

namespace audio_rig {

enum Role {
    kShipGuns,
    kHits,
    kExplosions,
    kBigExplosions,
    kEnemyFire,
    kStars,
    kGems,
    kPowerUps,
    kHealth,
    kWarnings,
    kInterface,
};

using Levels = std::array<float, AudioManager::kEffectPlayers>;

// Makes the rig with the role players at these volumes (the scene's own levels, kept when the
// stored settings are neither on nor off).
AudioManager& Build(engine::World& w, const Levels& levels);

// The role that plays a clip of this name; -1 for a clip no role plays.
int RoleOfClip(std::string_view clip);

}  // namespace audio_rig
