/*
 * Turns each note of the music into a voice: a small struct holds the note's oscillators, filters
 * and envelopes, and a factory below pairs it with a length in samples through `MakeVoice`. `Next`
 * moves that state on by one step per call, so a note has to be played from sample 0, in order and
 * without gaps. Notes share no state and can overlap. The factories have one signature, so that
 * each fits as an instrument; a parameter left unnamed is ignored.
 */
#include "scenes/sound/instruments.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/synth.h"

namespace game_sound {

using namespace audio::synth;

// Each instrument is the state of one note and `Next(i)`, its sample i.

namespace {

constexpr float kTwoPi = 6.2831853f;

float T(size_t i) {
    return static_cast<float>(i) / kRate;
}

// std::floor for phases (|x| far below 2^31), without a call into the maths library.
float Floor(float x) {
    // The cast cuts towards zero, which is too high for a negative fraction: -1.5 becomes -1, so 1
    // is taken off to give -2.
    float f = static_cast<float>(static_cast<int32_t>(x));
    return f > x ? f - 1.f : f;
}

struct KickNote {
    float velocity;
    Noise noise{11};
    Falloff pitch{0.035f}, amp{0.2f}, snap{0.003f};
    float phase = 0;
    float Next(size_t) {
        float f = 44 + 120 * pitch.Next();  // the punch drops into a round low thump
        phase += f / kRate;
        if (phase >= 1) phase -= 1;
        float body = SinTurns(phase) * amp.Next();
        float click = noise.Next() * snap.Next() * 0.35f;
        // `tanh` squashes the sum into -1 to 1 and thickens it. Velocity comes after it, so a soft
        // hit is quieter but keeps the same shape.
        return std::tanh(1.6f * (body + click)) * velocity;
    }
};

struct SnareNote {
    float velocity;
    Noise noise{23};
    Filter band{Filter::Mode::BandPass}, high{Filter::Mode::HighPass};
    Falloff pitch{0.02f}, amp{0.05f}, tail{0.09f};
    float phase = 0;
    explicit SnareNote(float v) : velocity(v) {
        band.Set(2400, 0.35f);
        high.Set(700);
    }
    float Next(size_t) {
        phase += (180 + 60 * pitch.Next()) / kRate;
        if (phase >= 1) phase -= 1;
        float body = SinTurns(phase) * amp.Next() * 0.55f;
        // One noise value feeds both filters; a second `Next()` would move the noise on twice per
        // sample.
        float n = noise.Next();
        float rattle = (band.Process(n) * 1.4f + high.Process(n) * 0.5f) * tail.Next();
        return (body + rattle) * velocity;
    }
};

struct ClapNote {
    float velocity;
    Noise noise{31};
    Filter band{Filter::Mode::BandPass};
    explicit ClapNote(float v) : velocity(v) { band.Set(1300, 0.45f); }
    float Next(size_t i) {
        float t = T(i);
        // Three quick slaps, then the room.
        float env = 0;
        // The loudest slap wins instead of their sum, so overlapping slaps don't pile up. At 0.012
        // s the second slap is only 0.001 s old and outweighs the first.
        for (float s : {0.f, 0.011f, 0.022f})
            if (t >= s) env = std::max(env, Decay(t - s, 0.006f));
        if (t >= 0.03f) env = std::max(env, 0.6f * Decay(t - 0.03f, 0.08f));
        return band.Process(noise.Next()) * env * 2.2f * velocity;
    }
};

// High-passed noise that falls away: the hats.
struct HatNote {
    float velocity, level;
    Noise noise;
    Filter high{Filter::Mode::HighPass};
    Falloff amp;
    HatNote(float v, uint32_t seed, float cutoff, float resonance, float tau, float lvl)
        : velocity(v), level(lvl), noise(seed), amp(tau) {
        high.Set(cutoff, resonance);
    }
    float Next(size_t) { return high.Process(noise.Next()) * amp.Next() * level * velocity; }
};

struct NoiseSnareNote {
    float velocity;
    Noise noise{61};
    // Coarse noise (held for a few samples), as old sound chips made it.
    float held = 0;
    Falloff amp{0.06f};
    float Next(size_t i) {
        // Sample 0 fills `held` before it is first used; samples 3, 6, 9 and so on fetch a new
        // value and the two between repeat it.
        if (i % 3 == 0) held = noise.Next();
        return held * amp.Next() * 0.8f * velocity;
    }
};

struct SawBassNote {
    // These three stay first and in this order: `SawBass` fills them by position, and swapped
    // floats would still compile.
    float hz, gate, velocity;
    Adsr env{0.003f, 0.12f, 0.75f, 0.06f};
    Oscillator saw{Wave::Saw}, sub{Wave::Square};
    Filter lp{Filter::Mode::LowPass};
    float Next(size_t i) {
        float t = T(i);
        // Retuned every 32 samples to save work, and at sample 0 so that the filter is set before
        // its first use. The cutoff falls from 2320 Hz towards 220 Hz, which gives the bright
        // start.
        if (i % 32 == 0) lp.Set(220 + 2100 * Decay(t, 0.08f), 0.35f);
        float x = saw.Next(hz) * 0.7f + sub.Next(hz * 0.5f) * 0.35f;
        return lp.Process(x) * env.At(t, gate) * velocity;
    }
};

struct TriangleBassNote {
    float hz, gate, velocity;
    Adsr env{0.002f, 0.05f, 0.9f, 0.03f};
    Oscillator tri{Wave::Triangle};
    // Rounding works on the raw wave, before the envelope, so the steps keep their shape as the
    // note fades: 0.5 becomes 3.75, rounds to 4 and comes out as 0.533.
    float Next(size_t i) {
        // Stepped like a chip's 4-bit triangle, for its buzz.
        float y = std::round(tri.Next(hz) * 7.5f) / 7.5f;
        return y * env.At(T(i), gate) * velocity;
    }
};

struct PluckNote {
    float hz, velocity;
    Oscillator osc{Wave::Square, 0.3f}, osc2{Wave::Saw};
    Filter lp{Filter::Mode::LowPass};
    // Takes no account of the gate: a longer hold only lengthens the voice in `Pluck`, not the
    // sound's fall.
    Falloff amp{0.14f};
    float Next(size_t i) {
        float t = T(i);
        if (i % 32 == 0) lp.Set(500 + 5200 * Decay(t, 0.045f), 0.25f);
        float x = osc.Next(hz) * 0.6f + osc2.Next(hz * 1.003f) * 0.4f;
        return lp.Process(x) * amp.Next() * velocity;
    }
};

struct ChipArpNote {
    float hz, gate, velocity;
    Adsr env{0.001f, 0.04f, 0.55f, 0.02f};
    Oscillator osc{Wave::Square, 0.25f};
    float Next(size_t i) { return osc.Next(hz) * env.At(T(i), gate) * velocity; }
};

struct PadNote {
    float hz, gate, velocity;
    Adsr env{0.35f, 0.6f, 0.75f, 0.7f};
    Oscillator a{Wave::Saw}, b{Wave::Saw}, c{Wave::Saw};
    Filter lp{Filter::Mode::LowPass};
    // Used both ways, to spread two saws around the true pitch: at 220 Hz they run at about 221
    // and 219 Hz and beat slowly against the first.
    static constexpr float kDetune = 1.0045f;
    PadNote(float h, float g, float v) : hz(h), gate(g), velocity(v) {
        b.Reset(0.33);
        c.Reset(0.66);
        lp.Set(1500, 0.15f);
    }
    float Next(size_t i) {
        float t = T(i);
        float x = a.Next(hz) + b.Next(hz * kDetune) + c.Next(hz / kDetune);
        return lp.Process(x * 0.33f) * env.At(t, gate) * velocity;
    }
};

struct SynthLeadNote {
    float hz, gate, velocity;
    Adsr env{0.008f, 0.18f, 0.7f, 0.16f};
    Oscillator sq{Wave::Square, 0.4f}, saw{Wave::Saw};
    Filter lp{Filter::Mode::LowPass};
    SynthLeadNote(float h, float g, float v) : hz(h), gate(g), velocity(v) { lp.Set(4200, 0.2f); }
    float Next(size_t i) {
        float t = T(i);
        // Vibrato creeps in on held notes.
        float depth = std::min(1.f, std::max(0.f, (t - 0.18f) * 3)) * 0.012f;
        // The depth is zero until 0.18 s and full at about 0.51 s, so short notes stay steady. At
        // full depth a 440 Hz note swings about 5.3 Hz either way.
        float f = hz * (1 + depth * std::sin(kTwoPi * 5.5f * t));
        float x = sq.Next(f) * 0.55f + saw.Next(f * 1.005f) * 0.45f;
        return lp.Process(x) * env.At(t, gate) * velocity;
    }
};

struct ChipLeadNote {
    float hz, gate, velocity;
    Adsr env{0.002f, 0.08f, 0.75f, 0.06f};
    Oscillator osc{Wave::Square, 0.125f};
    float Next(size_t i) {
        float t = T(i);
        float depth = std::min(1.f, std::max(0.f, (t - 0.12f) * 4)) * 0.015f;
        return osc.Next(hz * (1 + depth * std::sin(kTwoPi * 6 * t))) * env.At(t, gate) * velocity;
    }
};

struct BellNote {
    // FM: a sine at 3.5 times the pitch bends the phase of the one that is heard. The ratio isn't
    // a whole number, so the overtones clash with the note, as in a real bell. `index` falls
    // faster than `amp`, so the strike is bright and the ring ends near a pure tone.
    float hz, velocity;
    float pc = 0, pm = 0;
    Falloff index{0.18f}, amp{0.45f};
    float Next(size_t) {
        pm += hz * 3.5f / kRate;
        if (pm >= 1) pm -= Floor(pm);
        float mod = SinTurns(pm) * 2.2f * index.Next();
        pc += hz / kRate;
        if (pc >= 1) pc -= 1;
        // The modulation shifts the phase: in turns, mod / 2 pi.
        float p = pc + mod * (1.f / kTwoPi);
        // The modulation can push the phase below 0 or past 1, so whole turns come off in both
        // directions: -0.25 has a floor of -1 and becomes 0.75.
        p -= Floor(p);
        return SinTurns(p) * amp.Next() * velocity;
    }
};

}  // namespace

std::unique_ptr<Voice> Kick(float, float, float velocity) {
    return MakeVoice(Samples(0.42f), KickNote{velocity});
}

std::unique_ptr<Voice> Snare(float, float, float velocity) {
    return MakeVoice(Samples(0.3f), SnareNote(velocity));
}

std::unique_ptr<Voice> Clap(float, float, float velocity) {
    return MakeVoice(Samples(0.28f), ClapNote(velocity));
}

// After the velocity come noise seed, cutoff, resonance, falloff time and level. The open hat has
// its own seed and a falloff about six times as long.
std::unique_ptr<Voice> ClosedHat(float, float, float velocity) {
    return MakeVoice(Samples(0.07f), HatNote(velocity, 47, 7500, 0.2f, 0.018f, 0.9f));
}

std::unique_ptr<Voice> OpenHat(float, float, float velocity) {
    return MakeVoice(Samples(0.32f), HatNote(velocity, 53, 6500, 0.25f, 0.11f, 0.7f));
}

std::unique_ptr<Voice> NoiseSnare(float, float, float velocity) {
    return MakeVoice(Samples(0.2f), NoiseSnareNote{velocity});
}

std::unique_ptr<Voice> SawBass(float hz, float gate, float velocity) {
    SawBassNote note{hz, gate, velocity};
    // The length is asked of the note's own envelope, so its times are set in one place.
    return MakeVoice(Samples(note.env.Length(gate)), note);
}

std::unique_ptr<Voice> TriangleBass(float hz, float gate, float velocity) {
    TriangleBassNote note{hz, gate, velocity};
    return MakeVoice(Samples(note.env.Length(gate)), note);
}

std::unique_ptr<Voice> Pluck(float hz, float gate, float velocity) {
    return MakeVoice(Samples(gate + 0.25f), PluckNote{hz, velocity});
}

std::unique_ptr<Voice> ChipArp(float hz, float gate, float velocity) {
    ChipArpNote note{hz, gate, velocity};
    return MakeVoice(Samples(note.env.Length(gate)), note);
}

std::unique_ptr<Voice> Pad(float hz, float gate, float velocity) {
    PadNote note(hz, gate, velocity);
    return MakeVoice(Samples(note.env.Length(gate)), note);
}

std::unique_ptr<Voice> SynthLead(float hz, float gate, float velocity) {
    SynthLeadNote note(hz, gate, velocity);
    return MakeVoice(Samples(note.env.Length(gate)), note);
}

std::unique_ptr<Voice> ChipLead(float hz, float gate, float velocity) {
    ChipLeadNote note{hz, gate, velocity};
    return MakeVoice(Samples(note.env.Length(gate)), note);
}

std::unique_ptr<Voice> Bell(float hz, float, float velocity) {
    return MakeVoice(Samples(1.8f), BellNote{hz, velocity});  // rings out however long it is held
}

}  // namespace game_sound
