// The fight's scene content: templates of enemies, shots, pickups, mini-bosses, bosses and
// effects, and the pieces BuildFight places (backdrop, announcements, health bars, sounds).
// Every number comes from scenes/tuning/fight_tuning.h.
#pragma once

#include <cstdint>
#include <string>

#include "platform/engine/game_object.h"
#include "platform/engine/template.h"

struct GameplayScene;

namespace fight_content {

// Enemy templates 0 to 5 of the spawner: rock ("Dodge"), chaser, shooting minion, seeker,
// and the pair of slot 4 (raider, gunship).
const engine::Template& EnemyTemplate(int index);
// Shots: a slow pellet, a fast bolt and a heavy shell ("Dodge", straight), a homing boss
// missile.
const engine::Template& Pellet();
const engine::Template& Bolt();
const engine::Template& Shell();  // the warden's heavy, slower cannon shot
const engine::Template& BossPlasma();
const engine::Template& BossMissile();
const engine::Template& BossMissileLaunch();  // the missile after its visible wind-up
const engine::Template& HomingDrone();

// Pickups and the boss's gem (the pooled star is the arena's, with the fight's behaviour).
const engine::Template& HealthPickup();
const engine::Template& PowerPickup();
const engine::Template& Gem();

// The four mini-bosses and six bosses.
const engine::Template& MiniBossTemplate(int index);
const engine::Template& BossTemplate(int index);

// Effects: particle bursts that the makers remove after their own delays.
const engine::Template& SmallExplosion();
const engine::Template& BigExplosion();
const engine::Template& StarBurst();
const engine::Template& HealthBurst();
const engine::Template& HitSpark();

// Scene pieces.
void BuildBackdrop(GameplayScene& scene);
struct EncounterHud {
    engine::GameObject* miniBossText = nullptr;
    engine::GameObject* miniBossBar = nullptr;
    engine::GameObject* bossText = nullptr;
    engine::GameObject* bossBar = nullptr;
};
EncounterHud BuildEncounterHud(GameplayScene& scene);  // empty when the scene has no canvas

// ---- building blocks of the templates ----------------------------------------------------
// Collision layers. Fight objects only ever need to touch what is not the fight's own (the
// ship, its magnet and bullets, the play-area edges), so each kind touches only the default
// layer: stars never pair with stars, shots with shots, enemies with enemies.
namespace layer {
inline constexpr uint16_t kDefault = 0x0001;  // everything that is not the fight's
inline constexpr uint16_t kEnemy = 0x0002;    // enemies, minions, mini-bosses, bosses
inline constexpr uint16_t kEnemyShot = 0x0004;
inline constexpr uint16_t kPickup = 0x0008;  // stars, health, power shot, gem
}  // namespace layer
// A moving trigger body: a dynamic body without gravity and a box collider on `category`.
void Body(engine::GameObject& o, engine::Vec2 box, uint16_t category, float gravityScale = 0);
void OnLayer(engine::GameObject& o, uint16_t category);  // the collider's filter
void Sprite(engine::GameObject& o, const std::string& shape, engine::Vec2 size, int order,
            engine::Color color = {1, 1, 1, 1});
engine::GameObject& Child(engine::GameObject& parent, const std::string& name, engine::Vec2 local,
                          float rotation = 0);
// A gun's fire point that turns to fire at the ship.
void AimAtTheShip(engine::GameObject& firePoint);
// Removal once the object has left the view (the play-area edges), for objects that enter
// from above the top edge or that may leave by any side.
void RemoveWhenOffscreen(engine::GameObject& o);
// How far the picture `shape` drawn at `size` reaches above its centre (glows left out).
float PictureTop(const char* shape, engine::Vec2 size);
// Tuning scaled by the run's pressure.
float Faster(float speed);
float Sooner(float reload);

}  // namespace fight_content
