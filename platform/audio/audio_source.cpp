#include "platform/audio/audio_source.h"

#include <map>
#include <vector>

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

namespace {
std::map<std::string, AudioClip, std::less<>>& Library() {
    static std::map<std::string, AudioClip, std::less<>> clips;
    return clips;
}
}  // namespace

const AudioClip* Clips::Get(std::string_view name) {
    auto& lib = Library();
    auto it = lib.find(name);
    return it == lib.end() ? nullptr : &it->second;
}

const AudioClip* Clips::Add(AudioClip clip) {
    // A replaced clip keeps its address (players holding it play the new sound from their
    // next Play); its old samples stay alive, as the device may still be reading them.
    static std::vector<std::vector<float>> retired;
    auto& slot = Library()[clip.name];
    if (!slot.samples.empty()) retired.push_back(std::move(slot.samples));
    slot = std::move(clip);
    return &slot;
}

void AudioSource::Awake() {
    if (playOnAwake) Play();
}

void AudioSource::Play() {
    playing_ = clip != nullptr;
    cursor_ = 0;
    ++playCount_;
    playId_ = Mixer::NewVoiceKey();  // the device restarts a voice whose key is new
}

void AudioSource::Stop() {
    playing_ = false;
}

void AudioSource::PlayOneShot(const AudioClip* c, float volumeScale) {
    if (c) Mixer::PlayOneShot(c, volume * volumeScale);
}

void AudioSource::OnDisable() {
    playing_ = false;
}
void AudioSource::OnDestroy() {
    playing_ = false;
}

void AudioSource::Advance(double seconds) {
    if (!playing_ || !clip) return;
    cursor_ += seconds;
    double len = clip->length();
    if (cursor_ >= len) {
        if (loop && len > 0)
            cursor_ -= len * static_cast<int>(cursor_ / len);
        else
            playing_ = false;
    }
}

}  // namespace audio
