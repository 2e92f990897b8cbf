#include "scenes/sound/instruments.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/synth.h"

namespace game_sound {

using namespace audio::synth;

namespace {

constexpr float kTwoPi = 6.2831853f;

std::vector<float> Buffer(float seconds) {
    return std::vector<float>(Samples(seconds), 0.f);
}

float T(size_t i) {
    return static_cast<float>(i) / kRate;
}

}  // namespace

std::vector<float> Kick(float, float, float velocity) {
    auto out = Buffer(0.42f);
    Noise noise(11);
    Falloff pitch(0.035f), amp(0.2f), snap(0.003f);
    float phase = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        float f = 44 + 120 * pitch.Next();  // the punch drops into a round low thump
        phase += f / kRate;
        if (phase >= 1) phase -= 1;
        float body = SinTurns(phase) * amp.Next();
        float click = noise.Next() * snap.Next() * 0.35f;
        out[i] = std::tanh(1.6f * (body + click)) * velocity;
    }
    return out;
}

std::vector<float> Snare(float, float, float velocity) {
    auto out = Buffer(0.3f);
    Noise noise(23);
    Filter band(Filter::Mode::BandPass);
    band.Set(2400, 0.35f);
    Filter high(Filter::Mode::HighPass);
    high.Set(700);
    Falloff pitch(0.02f), amp(0.05f), tail(0.09f);
    float phase = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        phase += (180 + 60 * pitch.Next()) / kRate;
        if (phase >= 1) phase -= 1;
        float body = SinTurns(phase) * amp.Next() * 0.55f;
        float n = noise.Next();
        float rattle = (band.Process(n) * 1.4f + high.Process(n) * 0.5f) * tail.Next();
        out[i] = (body + rattle) * velocity;
    }
    return out;
}

std::vector<float> Clap(float, float, float velocity) {
    auto out = Buffer(0.28f);
    Noise noise(31);
    Filter band(Filter::Mode::BandPass);
    band.Set(1300, 0.45f);
    for (size_t i = 0; i < out.size(); ++i) {
        float t = T(i);
        // Three quick slaps, then the room.
        float env = 0;
        for (float s : {0.f, 0.011f, 0.022f})
            if (t >= s) env = std::max(env, Decay(t - s, 0.006f));
        if (t >= 0.03f) env = std::max(env, 0.6f * Decay(t - 0.03f, 0.08f));
        out[i] = band.Process(noise.Next()) * env * 2.2f * velocity;
    }
    return out;
}

std::vector<float> ClosedHat(float, float, float velocity) {
    auto out = Buffer(0.07f);
    Noise noise(47);
    Filter high(Filter::Mode::HighPass);
    high.Set(7500, 0.2f);
    Falloff amp(0.018f);
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = high.Process(noise.Next()) * amp.Next() * 0.9f * velocity;
    return out;
}

std::vector<float> OpenHat(float, float, float velocity) {
    auto out = Buffer(0.32f);
    Noise noise(53);
    Filter high(Filter::Mode::HighPass);
    high.Set(6500, 0.25f);
    Falloff amp(0.11f);
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = high.Process(noise.Next()) * amp.Next() * 0.7f * velocity;
    return out;
}

std::vector<float> NoiseSnare(float, float, float velocity) {
    auto out = Buffer(0.2f);
    Noise noise(61);
    // Coarse noise (held for a few samples), as old sound chips made it.
    float held = 0;
    Falloff amp(0.06f);
    for (size_t i = 0; i < out.size(); ++i) {
        if (i % 3 == 0) held = noise.Next();
        out[i] = held * amp.Next() * 0.8f * velocity;
    }
    return out;
}

std::vector<float> SawBass(float hz, float gate, float velocity) {
    Adsr env{0.003f, 0.12f, 0.75f, 0.06f};
    auto out = Buffer(env.Length(gate));
    Oscillator saw(Wave::Saw), sub(Wave::Square);
    Filter lp(Filter::Mode::LowPass);
    for (size_t i = 0; i < out.size(); ++i) {
        float t = T(i);
        if (i % 32 == 0) lp.Set(220 + 2100 * Decay(t, 0.08f), 0.35f);
        float x = saw.Next(hz) * 0.7f + sub.Next(hz * 0.5f) * 0.35f;
        out[i] = lp.Process(x) * env.At(t, gate) * velocity;
    }
    return out;
}

std::vector<float> TriangleBass(float hz, float gate, float velocity) {
    Adsr env{0.002f, 0.05f, 0.9f, 0.03f};
    auto out = Buffer(env.Length(gate));
    Oscillator tri(Wave::Triangle);
    for (size_t i = 0; i < out.size(); ++i) {
        // Stepped like a chip's 4-bit triangle, for its buzz.
        float y = std::round(tri.Next(hz) * 7.5f) / 7.5f;
        out[i] = y * env.At(T(i), gate) * velocity;
    }
    return out;
}

std::vector<float> Pluck(float hz, float gate, float velocity) {
    auto out = Buffer(gate + 0.25f);
    Oscillator osc(Wave::Square, 0.3f), osc2(Wave::Saw);
    Filter lp(Filter::Mode::LowPass);
    Falloff amp(0.14f);
    for (size_t i = 0; i < out.size(); ++i) {
        float t = T(i);
        if (i % 32 == 0) lp.Set(500 + 5200 * Decay(t, 0.045f), 0.25f);
        float x = osc.Next(hz) * 0.6f + osc2.Next(hz * 1.003f) * 0.4f;
        out[i] = lp.Process(x) * amp.Next() * velocity;
    }
    return out;
}

std::vector<float> ChipArp(float hz, float gate, float velocity) {
    Adsr env{0.001f, 0.04f, 0.55f, 0.02f};
    auto out = Buffer(env.Length(gate));
    Oscillator osc(Wave::Square, 0.25f);
    for (size_t i = 0; i < out.size(); ++i) out[i] = osc.Next(hz) * env.At(T(i), gate) * velocity;
    return out;
}

std::vector<float> Pad(float hz, float gate, float velocity) {
    Adsr env{0.35f, 0.6f, 0.75f, 0.7f};
    auto out = Buffer(env.Length(gate));
    Oscillator a(Wave::Saw), b(Wave::Saw), c(Wave::Saw);
    b.Reset(0.33);
    c.Reset(0.66);
    const float detune = 1.0045f;
    Filter lp(Filter::Mode::LowPass);
    lp.Set(1500, 0.15f);
    for (size_t i = 0; i < out.size(); ++i) {
        float t = T(i);
        float x = a.Next(hz) + b.Next(hz * detune) + c.Next(hz / detune);
        out[i] = lp.Process(x * 0.33f) * env.At(t, gate) * velocity;
    }
    return out;
}

std::vector<float> SynthLead(float hz, float gate, float velocity) {
    Adsr env{0.008f, 0.18f, 0.7f, 0.16f};
    auto out = Buffer(env.Length(gate));
    Oscillator sq(Wave::Square, 0.4f), saw(Wave::Saw);
    Filter lp(Filter::Mode::LowPass);
    lp.Set(4200, 0.2f);
    for (size_t i = 0; i < out.size(); ++i) {
        float t = T(i);
        // Vibrato creeps in on held notes.
        float depth = std::min(1.f, std::max(0.f, (t - 0.18f) * 3)) * 0.012f;
        float f = hz * (1 + depth * std::sin(kTwoPi * 5.5f * t));
        float x = sq.Next(f) * 0.55f + saw.Next(f * 1.005f) * 0.45f;
        out[i] = lp.Process(x) * env.At(t, gate) * velocity;
    }
    return out;
}

std::vector<float> ChipLead(float hz, float gate, float velocity) {
    Adsr env{0.002f, 0.08f, 0.75f, 0.06f};
    auto out = Buffer(env.Length(gate));
    Oscillator osc(Wave::Square, 0.125f);
    for (size_t i = 0; i < out.size(); ++i) {
        float t = T(i);
        float depth = std::min(1.f, std::max(0.f, (t - 0.12f) * 4)) * 0.015f;
        out[i] = osc.Next(hz * (1 + depth * std::sin(kTwoPi * 6 * t))) * env.At(t, gate) * velocity;
    }
    return out;
}

std::vector<float> Bell(float hz, float, float velocity) {
    auto out = Buffer(1.8f);  // rings out the same however long it is held
    float pc = 0, pm = 0;
    Falloff index(0.18f), amp(0.45f);
    for (size_t i = 0; i < out.size(); ++i) {
        pm += hz * 3.5f / kRate;
        if (pm >= 1) pm -= std::floor(pm);
        float mod = SinTurns(pm) * 2.2f * index.Next();
        pc += hz / kRate;
        if (pc >= 1) pc -= 1;
        // The modulation shifts the phase: in turns, mod / 2 pi.
        float p = pc + mod * (1.f / kTwoPi);
        p -= std::floor(p);
        out[i] = SinTurns(p) * amp.Next() * velocity;
    }
    return out;
}

}  // namespace game_sound
