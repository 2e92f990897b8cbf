// A small synthesis toolkit for making the game's sounds in code: band-limited oscillators,
// noise, envelopes, filters, a delay and a reverb, and buffer helpers. Everything is
// deterministic (seeded noise), so a sound is the same on every run.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/audio/audio_clip.h"

namespace audio::synth {

constexpr float kRate = static_cast<float>(kSampleRate);

float MidiToHz(float note);  // 69 = A4 = 440 Hz
inline size_t Samples(float seconds) {
    return seconds > 0 ? static_cast<size_t>(seconds * kRate + 0.5f) : 0;
}

// White noise in [-1, 1] from a small xorshift generator.
class Noise {
public:
    explicit Noise(uint32_t seed = 0x9E3779B9u) : state_(seed ? seed : 1) {}
    float Next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return static_cast<float>(state_) * (2.f / 4294967295.f) - 1.f;
    }

private:
    uint32_t state_;
};

enum class Wave { Sine, Triangle, Saw, Square };

// An oscillator with a running phase; saw and square are band-limited (PolyBLEP) so high
// notes do not alias. `pulseWidth` shapes the square (0.5 = square, 0.125 = thin pulse).
class Oscillator {
public:
    explicit Oscillator(Wave w = Wave::Sine, float pulseWidth = 0.5f)
        : wave_(w), pulseWidth_(pulseWidth) {}
    float Next(float hz);
    void SetPulseWidth(float pw) { pulseWidth_ = pw; }
    void Reset(double phase = 0) { phase_ = phase; }

private:
    Wave wave_;
    float pulseWidth_;
    double phase_ = 0;
    float triState_ = 0;
};

// Attack, decay, sustain level, release (seconds). `At` gives the level `t` seconds after
// the note began when the key is held for `gate` seconds.
struct Adsr {
    float attack = 0.005f, decay = 0.1f, sustain = 0.7f, release = 0.1f;
    float At(float t, float gate) const;
    float Length(float gate) const { return gate + release; }
};

// Exponential fall from 1 with a time constant in seconds.
float Decay(float t, float tau);

// A state-variable filter (Simper/TPT form): stable when its cutoff moves every sample.
class Filter {
public:
    enum class Mode { LowPass, BandPass, HighPass };
    explicit Filter(Mode m = Mode::LowPass) : mode_(m) {}
    void Set(float cutoffHz, float resonance = 0.1f);  // resonance 0..0.98
    float Process(float x);
    void Reset() { ic1_ = ic2_ = 0; }

private:
    Mode mode_;
    float g_ = 0.1f, k_ = 2, a1_ = 0, a2_ = 0, a3_ = 0;
    float ic1_ = 0, ic2_ = 0;
};

// A feedback echo.
class Delay {
public:
    Delay(float seconds, float feedback, float mix);
    float Process(float x);

private:
    std::vector<float> line_;
    size_t pos_ = 0;
    float feedback_, mix_;
};

// A small room: four damped combs and two all-passes (Schroeder/Moorer).
class Reverb {
public:
    explicit Reverb(float size = 0.7f, float damping = 0.4f);
    float Process(float x);  // the wet signal only

private:
    struct Comb {
        std::vector<float> buf;
        size_t pos = 0;
        float store = 0;
    };
    struct AllPass {
        std::vector<float> buf;
        size_t pos = 0;
    };
    Comb combs_[4];
    AllPass allpasses_[2];
    float feedback_, damping_;
};

// ---- buffers ------------------------------------------------------------------------------

// Adds `src` x gain into `dst` from sample `at`; past the end it wraps round to the start
// when `wrap` (seamless loops), else it is cut.
void MixInto(std::vector<float>& dst, size_t at, const std::vector<float>& src, float gain,
             bool wrap);
// Scales so that the loudest sample is `peak`.
void Normalize(std::vector<float>& buf, float peak);
// Fades the first and last `seconds` (clicks at the ends of one-shot sounds).
void FadeEdges(std::vector<float>& buf, float inSeconds, float outSeconds);

AudioClip MakeClip(std::string name, std::vector<float> samples);

}  // namespace audio::synth
