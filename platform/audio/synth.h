// A small synthesis toolkit for making the game's sounds in code: band-limited oscillators,
// noise, envelopes, filters, a delay and a reverb, and buffer helpers. Everything is
// deterministic (seeded noise), so a sound is the same on every run.
#pragma once

#include <algorithm>
#include <cmath>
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

// sin(2 pi x) for x in [0, 1), within about 1e-4: a polynomial, much cheaper than std::sin.
inline float SinTurns(float x) {
    // Fold to [-0.25, 0.25] turns, where an odd polynomial fits well.
    float y = x - 0.5f;  // sin(2 pi x) = -sin(2 pi (x - 0.5))
    float a = y < -0.25f ? -0.5f - y : (y > 0.25f ? 0.5f - y : y);
    float z = a * 6.2831853f;
    float z2 = z * z;
    float s = z * (1.f + z2 * (-1.f / 6 + z2 * (1.f / 120 + z2 * (-1.f / 5040 + z2 / 362880))));
    return -s;
}

// The PolyBLEP correction around a discontinuity at phase 0 (t in [0, 1), dt = step).
inline float PolyBlep(float t, float dt) {
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.f;
    }
    if (t > 1.f - dt) {
        t = (t - 1.f) / dt;
        return t * t + t + t + 1.f;
    }
    return 0.f;
}

enum class Wave { Sine, Triangle, Saw, Square };

// An oscillator with a running phase; saw and square are band-limited (PolyBLEP) so high
// notes do not alias. `pulseWidth` shapes the square (0.5 = square, 0.125 = thin pulse).
class Oscillator {
public:
    explicit Oscillator(Wave w = Wave::Sine, float pulseWidth = 0.5f)
        : wave_(w), pulseWidth_(pulseWidth) {}
    float Next(float hz) {
        float dt = hz * (1.f / kRate);
        dt = dt < 0 ? 0 : (dt > 0.49f ? 0.49f : dt);
        float t = phase_;
        float y = 0;
        switch (wave_) {
            case Wave::Sine:
                y = SinTurns(t);
                break;
            case Wave::Triangle:
                y = 4.f * (t < 0.5f ? 0.5f - t : t - 0.5f) - 1.f;
                break;
            case Wave::Saw:
                y = 2.f * t - 1.f - PolyBlep(t, dt);
                break;
            case Wave::Square: {
                float pw =
                    pulseWidth_ < 0.02f ? 0.02f : (pulseWidth_ > 0.98f ? 0.98f : pulseWidth_);
                y = t < pw ? 1.f : -1.f;
                y += PolyBlep(t, dt);
                float t2 = t + (1.f - pw);
                if (t2 >= 1.f) t2 -= 1.f;
                y -= PolyBlep(t2, dt);
                break;
            }
        }
        phase_ += dt;
        if (phase_ >= 1.f) phase_ -= 1.f;
        return y;
    }
    void SetPulseWidth(float pw) { pulseWidth_ = pw; }
    void Reset(float phase = 0) { phase_ = phase; }

private:
    Wave wave_;
    float pulseWidth_;
    float phase_ = 0;
};

// An exponential fall from 1 with a time constant in seconds, one sample at a time.
class Falloff {
public:
    explicit Falloff(float tau) : k_(std::exp(-1.f / (std::max(tau, 1e-5f) * kRate))) {}
    float Next() {
        float v = v_;
        v_ *= k_;
        return v;
    }

private:
    float v_ = 1, k_;
};

// Attack, decay, sustain level, release (seconds). `At` gives the level `t` seconds after
// the note began when the key is held for `gate` seconds.
struct Adsr {
    float attack = 0.005f, decay = 0.1f, sustain = 0.7f, release = 0.1f;
    float At(float t, float gate) const {  // inline: music asks for it every sample
        if (t < 0) return 0;
        if (t < gate) return Held(t);
        float level = Held(gate);
        float r = t - gate;
        if (release <= 0 || r >= release) return 0;
        return level * (1.f - r / release);
    }
    float Length(float gate) const { return gate + release; }

private:
    float Held(float u) const {
        if (u < attack) return attack > 0 ? u / attack : 1.f;
        u -= attack;
        if (u < decay) return 1.f - (1.f - sustain) * (decay > 0 ? u / decay : 1.f);
        return sustain;
    }
};

// Exponential fall from 1 with a time constant in seconds.
float Decay(float t, float tau);

// A state-variable filter (Simper/TPT form): stable when its cutoff moves every sample.
class Filter {
public:
    enum class Mode { LowPass, BandPass, HighPass };
    explicit Filter(Mode m = Mode::LowPass) : mode_(m) {}
    void Set(float cutoffHz, float resonance = 0.1f);  // resonance 0..0.98
    float Process(float x) {                           // inline: music runs it every sample
        float v3 = x - ic2_;
        float v1 = a1_ * ic1_ + a2_ * v3;
        float v2 = ic2_ + a2_ * ic1_ + a3_ * v3;
        ic1_ = 2 * v1 - ic1_;
        ic2_ = 2 * v2 - ic2_;
        switch (mode_) {
            case Mode::LowPass:
                return v2;
            case Mode::BandPass:
                return v1;
            case Mode::HighPass:
                return x - k_ * v1 - v2;
        }
        return v2;
    }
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
// Resamples a loop made at the mixer's rate to `rate` (lower, to save memory): filtered
// first so nothing above the new limit folds back, and wrapping round so it still loops.
std::vector<float> ResampleLoop(std::vector<float> samples, int rate);

}  // namespace audio::synth
