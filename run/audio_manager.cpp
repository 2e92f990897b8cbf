/*
 * Turns the two stored sound switches into volumes on the scene's players. AudioManager sets the
 * role players at creation and when its switch methods are called, while EffectLevel copies a role
 * player's volume to its own object's player each frame, so a changed level reaches the copies
 * without AudioManager knowing them.
 */
#include "run/audio_manager.h"

#include "platform/engine/game_object.h"
#include "platform/prefs/current.h"
#include "run/store_keys.h"

REGISTER_COMPONENT(AudioManager);
REGISTER_COMPONENT(EffectLevel);

namespace {

// Effect volumes per player index while music is off (0) and on (1).
constexpr float kEffectVolumes[2][AudioManager::kEffectPlayers] = {
    {0.1f, 0.3f, 0.3f, 0.3f, 0.05f, 0.3f, 0.3f, 0.1f, 0.1f, 0.1f, 0.1f},
    {0.05f, 0.2f, 0.2f, 0.2f, 0.05f, 0.2f, 0.2f, 0.2f, 0.2f, 0.2f, 0.2f},
};
constexpr float kMusicVolume = 0.4f;

// A scene with fewer players than it should have gets the levels of those it has.
void SetVolume(std::vector<engine::ComponentRef<audio::AudioSource>>& players, size_t i,
               float volume) {
    if (i < players.size())
        if (audio::AudioSource* s = players[i].get()) s->volume = volume;
}

}  // namespace

void AudioManager::Reflect(reflect::Builder<AudioManager>& b) {
    b.field("SFX", &AudioManager::SFX)
        .field("Music", &AudioManager::Music)
        .method("SFXON", &AudioManager::SFXON)
        .method("SFXOFF", &AudioManager::SFXOFF)
        .method("MusicON", &AudioManager::MusicON)
        .method("MusicOFF", &AudioManager::MusicOFF);
}

void AudioManager::Awake() {
    ApplyStoredSettings();
}

void AudioManager::ApplyStoredSettings() {
    prefs::Store& store = prefs::Current();
    // A missing setting reads as 0, so both effects and music are off until something stores a 1.
    int sfx = store.GetInt(store_key::kSfxOn, 0);
    if (sfx == 1) SFXON();
    if (sfx == 0) SFXOFF();
    int music = store.GetInt(store_key::kMusicOn, 0);
    if (music == 1) MusicON();
    if (music == 0) MusicOFF();
}

void AudioManager::SFXON() {
    int music = prefs::Current().GetInt(store_key::kMusicOn, 0);
    // The value picks a row of the table below, so anything but 0 or 1 must stop here.
    if (music != 0 && music != 1) return;
    // Player 0 gets 0.1 with music off and 0.05 with it on, while player 7 goes the other way,
    // from 0.1 to 0.2.
    for (size_t i = 0; i < kEffectPlayers; ++i) SetVolume(SFX, i, kEffectVolumes[music][i]);
}

void AudioManager::SFXOFF() {
    for (size_t i = 0; i < kEffectPlayers; ++i) SetVolume(SFX, i, 0);
}

void AudioManager::MusicON() {
    // Effect volumes stay as they were; they take the other row when SFXON next runs.
    SetVolume(Music, 0, kMusicVolume);
}

void AudioManager::MusicOFF() {
    SetVolume(Music, 0, 0);
}

void EffectLevel::Reflect(reflect::Builder<EffectLevel>& b) {
    b.field("level", &EffectLevel::level);
}

void EffectLevel::Follow() {
    audio::AudioSource* from = level.get();
    auto* to = gameObject().GetComponent<audio::AudioSource>();
    if (from && to && to != from) to->volume = from->volume;
}
