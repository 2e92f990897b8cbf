// The sound levels of a scene: the volume of its eleven sound-effect players and of its music
// player, from the sound settings in the preferences store ("SFXOn", "MusicOn"). Applied at
// creation and available to the settings controls.
//
// Which sound plays on which effect player is scene content (see scenes/gameplay/sound.cpp).
#pragma once

#include <vector>

#include "platform/audio/audio_source.h"
#include "platform/engine/component.h"

class AudioManager : public engine::Component {
    COMPONENT(AudioManager)
public:
    static void Reflect(reflect::Builder<AudioManager>& b);

    static constexpr int kEffectPlayers = 11;

    std::vector<engine::ComponentRef<audio::AudioSource>> SFX;    // exactly 11 are set
    std::vector<engine::ComponentRef<audio::AudioSource>> Music;  // element 0 is set

    void Awake() override;  // applies the stored settings
    // The creation rule: SFXOn and MusicOn switch effects and music on (1) or off (0); other
    // values leave the volumes alone. Scenes may apply it early, before anything plays.
    void ApplyStoredSettings();

    // Effect volumes by the stored "MusicOn": quieter effects while music plays.
    void SFXON();
    void SFXOFF();
    void MusicON();
    void MusicOFF();
};

// Keeps an effect player at the level of the role player it belongs to: scenes give many of
// their players (one per ship, per popup) the level of one of AudioManager's eleven.
class EffectLevel : public engine::Component {
    COMPONENT(EffectLevel)
public:
    static void Reflect(reflect::Builder<EffectLevel>& b);

    engine::ComponentRef<audio::AudioSource> level;  // the role player whose volume it takes

    void OnEnable() override { Follow(); }
    void Update() override { Follow(); }

private:
    void Follow();
};
