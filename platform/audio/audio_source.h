// An audio player on an object: a clip, a volume, looping, play and stop. The mixer reads the
// players' state; headless runs keep the same state without a sound device.
#pragma once

#include "platform/audio/audio_clip.h"
#include "platform/engine/component.h"

namespace audio {

class AudioSource : public engine::Component {
    COMPONENT(AudioSource)
public:
    static void Reflect(reflect::Builder<AudioSource>& b);

    const AudioClip* clip = nullptr;
    float volume = 1;
    bool loop = false;
    bool playOnAwake = false;

    void Play();  // restarts the clip from its beginning
    void Stop();
    void PlayOneShot(const AudioClip* c, float volumeScale = 1);  // overlapping, fire and forget
    bool isPlaying() const { return playing_; }
    double cursor() const { return cursor_; }  // seconds into the clip

    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;
    // Advanced by the mixer (or by the headless clock) by `seconds` of real time.
    void Advance(double seconds);
    // Changes with every Play (unique in the program run); the mixer's voice key.
    uint64_t playId() const { return playId_; }
    int playCount() const { return playCount_; }  // times Play() started the clip

private:
    bool playing_ = false;
    double cursor_ = 0;
    uint64_t playId_ = 0;
    int playCount_ = 0;
};

// The global listener volume (0..1) applied to everything the mixer plays.
struct AudioListener {
    static inline float volume = 1;
};

}  // namespace audio
