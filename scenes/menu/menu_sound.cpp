// Sound of the main menu: the menu's music and the eleven effect players of its AudioManager,
// whose levels follow the stored settings (music on or off, effects on or off). The menu plays
// few effects; they use the players of the roles they share with the run:
//
//   index  role        in the menu
//   6      gems        rewards and refusals (MenuScene.effects)
//   10     interface   button clicks (MenuScene.clickSound)
//
// The other players stay silent but keep their levels, so a scene that adds a sound of another
// role gets the level the run would give it. Music element 0 is the menu's music player,
// UIController.MenuMusic, which the controller also turns up or down every frame.
#include "core/audio_manager.h"
#include "platform/engine/game_object.h"
#include "scenes/menu/menu_scene.h"

namespace {

constexpr const char* kRoles[AudioManager::kEffectPlayers] = {
    "Ship guns", "Hits",      "Explosions", "Big explosions", "Enemy fire", "Stars",
    "Gems",      "Power-ups", "Health",     "Warnings",       "Interface"};
constexpr int kRewards = 6, kInterface = 10;

}  // namespace

void BuildMenuSound(MenuScene& scene) {
    engine::World& w = *scene.world;
    auto& managerObject = w.CreateObject("AudioManager");
    AudioManager& manager = managerObject.AddComponent<AudioManager>();
    auto& sfx = w.CreateObject("SFX", "Untagged", &managerObject);
    for (int i = 0; i < AudioManager::kEffectPlayers; ++i)
        manager.SFX.push_back(
            &w.CreateObject(kRoles[i], "Untagged", &sfx).AddComponent<audio::AudioSource>());

    auto& musicObject = w.CreateObject("MenuMusic", "Untagged", &managerObject);
    auto& music = musicObject.AddComponent<audio::AudioSource>();
    music.clip = audio::Clips::Get("music_menu");
    music.loop = true;
    music.playOnAwake = true;
    music.volume = 0;  // until the stored setting says otherwise
    manager.Music.push_back(&music);

    scene.audioManager = &manager;
    scene.clickSound = manager.SFX[kInterface].get();
    scene.effects = manager.SFX[kRewards].get();
    scene.music = &music;
}
