// Sound of the main menu: the menu's music and the sound rig's eleven effect players,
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
#include "platform/engine/game_object.h"
#include "run/audio_manager.h"
#include "scenes/menu/menu_scene.h"
#include "scenes/sound/audio_rig.h"

void BuildMenuSound(MenuScene& scene) {
    engine::World& w = *scene.world;
    audio_rig::Levels full;
    full.fill(1);  // the players' own full level until the stored settings apply
    AudioManager& manager = audio_rig::Build(w, full);

    auto& musicObject = w.CreateObject("MenuMusic", "Untagged", &manager.gameObject());
    auto& music = musicObject.AddComponent<audio::AudioSource>();
    music.clip = audio::Clips::Get("music_menu");
    music.loop = true;
    music.playOnAwake = true;
    music.volume = 0;  // until the stored setting says otherwise
    manager.Music.push_back(&music);

    scene.audioManager = &manager;
    scene.clickSound = manager.SFX[audio_rig::kInterface].get();
    scene.effects = manager.SFX[audio_rig::kGems].get();
    scene.music = &music;
}
