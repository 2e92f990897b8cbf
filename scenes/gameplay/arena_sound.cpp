// The ships' two sounds, synthesized: "shot", a short falling laser blip, and "hit", a dull
// thump with a crackle. Made only when the clip library does not have them yet, so that a
// sound designer's clips of the same names win.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/audio/audio_clip.h"
#include "scenes/gameplay/arena_templates.h"

namespace arena {

namespace {

constexpr float kTwoPi = 6.2831853f;

template <class F>
void MakeIfMissing(const char* name, float seconds, F sample) {
    if (audio::Clips::Get(name)) return;
    audio::AudioClip clip;
    clip.name = name;
    clip.samples.resize(static_cast<size_t>(seconds * audio::kSampleRate));
    uint32_t noise = 0x2545f491u;
    float phase = 0;
    for (size_t i = 0; i < clip.samples.size(); ++i) {
        noise = noise * 1664525u + 1013904223u;
        const float n = static_cast<float>(noise >> 8) / static_cast<float>(1u << 23) - 1;
        const float t = static_cast<float>(i) / audio::kSampleRate;
        clip.samples[i] = std::clamp(sample(t, n, phase), -1.f, 1.f);
    }
    audio::Clips::Add(std::move(clip));
}

}  // namespace

void MakeShipSounds() {
    // A square-ish blip sweeping down from 1400 Hz, 70 ms; quiet, as it plays per bullet.
    MakeIfMissing("shot", 0.07f, [](float t, float, float& phase) {
        const float freq = 1400 - 9000 * t;
        phase += kTwoPi * freq / audio::kSampleRate;
        const float env = std::max(0.f, 1 - t / 0.07f);
        return 0.22f * env * env * std::tanh(3 * std::sin(phase));
    });
    // A low thump at 90 Hz falling off, with noise on its attack, 180 ms.
    MakeIfMissing("hit", 0.18f, [](float t, float n, float& phase) {
        phase += kTwoPi * (90 - 120 * t) / audio::kSampleRate;
        const float env = std::exp(-t * 22);
        const float crackle = n * std::exp(-t * 60);
        return 0.7f * env * std::sin(phase) + 0.35f * crackle;
    });
}

}  // namespace arena
