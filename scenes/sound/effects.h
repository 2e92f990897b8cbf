// The game's sound effects, each a short clip made from oscillators, noise and envelopes.
#pragma once

#include <span>
#include <vector>

namespace game_sound {

std::vector<float> ShotSound();          // the ship's gun: a soft laser zap
std::vector<float> EnemyShotSound();     // enemy fire: a lower, buzzier pew
std::vector<float> HitSound();           // a bullet striking: a tick and a thump
std::vector<float> ExplosionSound();     // an enemy blowing up
std::vector<float> BigExplosionSound();  // a boss or the ship: long, deep, crackling
std::vector<float> StarSound();          // a star taken: a bright two-note blip
std::vector<float> GemSound();           // a gem: a sparkling bell arpeggio
std::vector<float> PowerupSound();       // the power shot: a rising arpeggio sweep
std::vector<float> HealthSound();        // health: a warm rising chord
std::vector<float> ClickSound();         // a button
std::vector<float> AlarmSound();         // low health: two quick tones
std::vector<float> PopupSound();         // a panel or notice appearing: a soft bloop
std::vector<float> BossWarningSound();   // an encounter coming: a slow klaxon

// Every effect with the clip name the game plays it by.
struct Effect {
    const char* name;
    std::vector<float> (*make)();
};
std::span<const Effect> Effects();

}  // namespace game_sound
