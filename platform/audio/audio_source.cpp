/*
 * Keeps one player's playing flag and cursor: Play resets them, Advance moves them on, and the
 * mixer reads them to place the voice.
 */
#include "platform/audio/audio_source.h"

#include "platform/audio/mixer.h"
#include "platform/engine/game_object.h"

namespace audio {

REGISTER_COMPONENT(AudioSource);

void AudioSource::Reflect(reflect::Builder<AudioSource>& b) {
    b.field("volume", &AudioSource::volume);
    b.field("loop", &AudioSource::loop);
    b.method("Play", &AudioSource::Play);
    b.method("Stop", &AudioSource::Stop);
}

void AudioSource::Awake() {
    if (playOnAwake) Play();
}

void AudioSource::Play() {
    // Until the clip is made the source counts as playing, with its cursor held at 0.
    if (clip && clip->pending) Clips::Request(clip);
    playing_ = clip != nullptr;
    cursor_ = 0;
    ++playCount_;
    playId_ = Mixer::NewVoiceKey();  // the device restarts a voice whose key is new
}

void AudioSource::Stop() {
    playing_ = false;
}

void AudioSource::PlayOneShot(const AudioClip* c, float volumeScale) {
    // The mixer owns one-shots, so Stop or disabling this source does not cut them.
    if (c) Mixer::PlayOneShot(c, volume * volumeScale);
}

void AudioSource::OnDisable() {
    playing_ = false;
}
void AudioSource::OnDestroy() {
    playing_ = false;
}

void AudioSource::Advance(double seconds) {
    if (!playing_ || !clip || clip->pending) return;  // a clip being made starts when it is there
    cursor_ += seconds;
    double len = clip->length();
    if (cursor_ >= len) {
        // Drops whole passes at once: cursor 7.5 in a 3-second clip becomes 1.5. An empty clip
        // stops even when looping.
        if (loop && len > 0)
            cursor_ -= len * static_cast<int>(cursor_ / len);
        else
            playing_ = false;
    }
}

}  // namespace audio
