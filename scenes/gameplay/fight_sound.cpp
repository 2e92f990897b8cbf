// The fight's sound effects, synthesized: blips, bursts of noise, chimes and a siren. Only
// clips that the library does not already have are made, so a sound designer's clip of the
// same name wins.
#include <cmath>
#include <cstdint>
#include <functional>

#include "platform/audio/audio_clip.h"
#include "scenes/gameplay/fight_content.h"

namespace fight_content {

namespace {

constexpr float kTwoPi = 6.2831853f;

// Makes `seconds` of samples from a function of time and of a noise value in -1..1.
audio::AudioClip Synth(const char* name, float seconds,
                       const std::function<float(float t, float noise)>& f) {
    audio::AudioClip clip;
    clip.name = name;
    size_t n = static_cast<size_t>(seconds * audio::kSampleRate);
    clip.samples.resize(n);
    uint32_t state = 0x9e3779b9u;
    for (size_t i = 0; i < n; ++i) {
        state = state * 1664525u + 1013904223u;
        float noise = static_cast<float>(state >> 8) / static_cast<float>(1u << 23) - 1;
        float t = static_cast<float>(i) / audio::kSampleRate;
        clip.samples[i] = std::clamp(f(t, noise), -1.f, 1.f);
    }
    return clip;
}

float Envelope(float t, float length, float attack = 0.005f) {
    if (t < attack) return t / attack;
    float k = 1 - (t - attack) / (length - attack);
    return k > 0 ? k * k : 0;
}

float Tone(float t, float freq) {
    return std::sin(kTwoPi * freq * t);
}

void AddIfMissing(audio::AudioClip clip) {
    if (!audio::Clips::Get(clip.name)) audio::Clips::Add(std::move(clip));
}

}  // namespace

void EnsureFightSounds() {
    AddIfMissing(Synth("enemy_shot", 0.09f, [](float t, float) {
        float f = 900 - 4500 * t;  // a short falling blip
        return 0.35f * Envelope(t, 0.09f) * (Tone(t, f) > 0 ? 1.f : -1.f);
    }));
    float low = 0;
    AddIfMissing(Synth("explosion", 0.4f, [low](float t, float noise) mutable {
        low += 0.25f * (noise - low);  // brown-ish noise
        return 0.8f * Envelope(t, 0.4f) * low * 2;
    }));
    float deep = 0;
    AddIfMissing(Synth("big_explosion", 1.2f, [deep](float t, float noise) mutable {
        deep += 0.08f * (noise - deep);
        return Envelope(t, 1.2f, 0.01f) * (deep * 3 + 0.3f * Tone(t, 45));
    }));
    AddIfMissing(Synth("star", 0.18f, [](float t, float) {
        float f = t < 0.07f ? 1320 : 1760;
        return 0.3f * Envelope(t, 0.18f) * Tone(t, f);
    }));
    AddIfMissing(Synth("gem", 0.45f, [](float t, float) {
        static constexpr float notes[] = {988, 1319, 1568, 1976};
        float f = notes[std::min(3, static_cast<int>(t / 0.1f))];
        return 0.3f * Envelope(t, 0.45f) * (Tone(t, f) + 0.3f * Tone(t, 2 * f));
    }));
    AddIfMissing(Synth("powerup", 0.4f, [](float t, float) {
        float f = 300 + 1800 * t;  // rising sweep
        return 0.3f * Envelope(t, 0.4f, 0.02f) * Tone(t, f);
    }));
    AddIfMissing(Synth("health", 0.35f, [](float t, float) {
        float f = t < 0.15f ? 523 : 784;
        return 0.3f * Envelope(t, 0.35f, 0.02f) * (Tone(t, f) + 0.5f * Tone(t, f * 1.5f));
    }));
    AddIfMissing(Synth("boss_warning", 1.4f, [](float t, float) {
        float f = std::fmod(t, 0.35f) < 0.175f ? 440 : 330;  // two-tone siren
        return 0.35f * Envelope(t, 1.4f, 0.05f) * (Tone(t, f) > 0 ? 1.f : -1.f) * 0.6f;
    }));
}

}  // namespace fight_content
