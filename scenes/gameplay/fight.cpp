#include "fight/autopilot.h"
#include "fight/boss_fight.h"
#include "fight/enemy.h"
#include "fight/fight_director.h"
#include "fight/fight_effects.h"
#include "fight/mini_boss.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/world.h"
#include "scenes/gameplay/fight_content.h"
#include "scenes/gameplay/gameplay_scene.h"
#include "scenes/tuning/fight_tuning.h"

namespace T = fight_tuning;
using namespace fight_content;

// Enemy spawner, pickups, mini-boss and boss encounters, backdrop.
void BuildFight(GameplayScene& scene) {
    engine::World& w = *scene.world;
    BuildBackdrop(scene);

    // The spawner carries the fight's audio player, so the scene's sound level applies.
    auto& spawnerObject = w.CreateObject("EnemySpawner", "FightAudio");
    spawnerObject.AddComponent<audio::AudioSource>();
    // The director works before the spawner in each frame, so a slot it brings forward sends
    // its enemy in the same frame.
    auto& director = spawnerObject.AddComponent<FightDirector>();
    for (const T::PaceStage& s : T::kPacing)
        director.stages.push_back({s.from, s.reload, s.pressure});
    director.floor = T::kEnemyFloor;
    director.floorFrom = T::kEnemyFloorFrom;
    director.floorSlots = T::kEnemyFloorSlots;
    auto& spawner = spawnerObject.AddComponent<Enemy>();
    for (size_t i = 0; i < fight_slots::kEnemyTemplates; ++i)
        spawner.enemyTemplates[i] = &EnemyTemplate(static_cast<int>(i));
    spawner.SpawnSpeed = T::kSpawnFirstDelay;
    spawner.SetSpawnSpeed = T::kPacing[0].reload;
    spawner.powerups = T::kPickupFirstDelay;
    spawner.powerupspeed = T::kPickupReload;
    spawner.HealthPowerUP = &HealthPickup();
    spawner.PowerupShoot = &PowerPickup();

    EncounterHud hud = BuildEncounterHud(scene);
    auto ref = [](engine::GameObject* o) { return o ? o->ref() : engine::ObjectRef{}; };

    auto& miniBoss = w.CreateObject("MiniBoss").AddComponent<MiniBoss>();
    for (int i = 0; i < 4; ++i) miniBoss.MiniBosses[static_cast<size_t>(i)] = &MiniBossTemplate(i);
    miniBoss.MiniBossSpeed = T::kMiniBossReload;
    miniBoss.MiniBossFightText = ref(hud.miniBossText);
    miniBoss.HealthBar = ref(hud.miniBossBar);

    auto& boss = w.CreateObject("BossFight").AddComponent<BossFight>();
    for (int i = 0; i < 6; ++i) boss.Boss[static_cast<size_t>(i)] = &BossTemplate(i);
    boss.BossTime = T::kFirstBossDelay;
    boss.BossFightText = ref(hud.bossText);
    boss.HealthBar = ref(hud.bossBar);
    boss.gem = &Gem();

    // The bot: off unless a scenario or the game switches it on.
    w.CreateObject("Autopilot").AddComponent<Autopilot>();
}
