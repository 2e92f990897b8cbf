#include "platform/audio/mixer.h"

#include <cstring>

#include "platform/audio/audio_source.h"
#include "platform/engine/game_object.h"
#include "platform/engine/world.h"

namespace audio {

void Mixer::Frame(engine::World& world, double realSeconds) {
    for (auto* c : world.components())
        if (auto* s = dynamic_cast<AudioSource*>(c)) s->Advance(realSeconds);
}

void Mixer::PlayOneShot(const AudioClip*, float) {}

void Mixer::Render(float* out, size_t frames) {
    std::memset(out, 0, frames * 2 * sizeof(float));
}

void Mixer::SetDeviceOpen(bool) {}

}  // namespace audio
