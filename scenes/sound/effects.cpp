/*
 * Computes the game's short sound effects as sample buffers instead of loading them. Each effect
 * function allocates a buffer of fixed length, fills it sample by sample from oscillators, noise
 * and filters shaped by decay curves, and passes it through Finish for faded edges and a set peak.
 * Oscillators and filters carry state from one sample to the next, so they are created outside the
 * sample loop and called in order. Effects() pairs the functions with the clip names.
 */
#include "scenes/sound/effects.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/synth.h"

namespace game_sound {

using namespace audio::synth;

namespace {

constexpr float kTwoPi = 6.2831853f;

// Turns a sample index into seconds, the unit in which the envelopes and sweeps below are written.
float T(size_t i) {
    return static_cast<float>(i) / kRate;
}

// A tone sweeping exponentially from one pitch to another over `seconds`.
float Sweep(float t, float from, float to, float seconds) {
    // The clamp holds the end pitch once the sweep is over, so a sound may last longer than its
    // sweep.
    float k = std::clamp(t / seconds, 0.f, 1.f);
    // Equal times give equal pitch ratios, which the ear hears as an even glide: halfway from 1500
    // to 420 the result is about 794, not 960. Both pitches must be above zero.
    return from * std::pow(to / from, k);
}

// Fades the edges first, so the buffer does not start or stop with a click, and then scales to the
// peak. Because of this last step, the gains inside an effect set only the balance between its
// parts, not its loudness.
std::vector<float> Finish(std::vector<float> s, float peak) {
    FadeEdges(s, 0.001f, 0.01f);
    Normalize(s, peak);
    return s;
}

// A sequence of short tones (pitches in MIDI numbers) with a given wave.
std::vector<float> Arpeggio(std::initializer_list<int> notes, float stepSeconds, float ring,
                            Wave wave, float pulse = 0.5f) {
    size_t n = notes.size();
    // One step per note plus the ring, so that the last note has time to die away.
    std::vector<float> out(Samples(stepSeconds * static_cast<float>(n) + ring), 0.f);
    int k = 0;
    for (int note : notes) {
        Oscillator osc(wave, pulse);
        float hz = MidiToHz(static_cast<float>(note));
        size_t start = Samples(stepSeconds * static_cast<float>(k++));
        // A note sounds on to the end of the buffer and adds to those before it, so neighbouring
        // notes overlap.
        for (size_t i = start; i < out.size(); ++i) {
            float t = T(i - start);
            // The last factor rises from 0 to 1 over 2 ms, so a note's entry does not click in the
            // middle of the buffer, where FadeEdges does not reach.
            out[i] += osc.Next(hz) * Decay(t, ring * 0.4f) * std::min(1.f, t / 0.002f);
        }
    }
    return out;
}

}  // namespace

std::vector<float> ShotSound() {
    std::vector<float> out(Samples(0.11f));
    Oscillator sq(Wave::Square, 0.3f), tri(Wave::Triangle);
    Filter lp(Filter::Mode::LowPass);
    lp.Set(5000, 0.1f);
    for (size_t i = 0; i < out.size(); ++i) {
        float t = T(i);
        // The pitch falls from 1500 to 420 Hz in 0.09 s, and the triangle follows an octave below
        // the square to give the shot some body.
        float f = Sweep(t, 1500, 420, 0.09f);
        float x = sq.Next(f) * 0.45f + tri.Next(f * 0.5f) * 0.55f;
        out[i] = lp.Process(x) * Decay(t, 0.028f);
    }
    return Finish(std::move(out), 0.8f);
}

std::vector<float> EnemyShotSound() {
    std::vector<float> out(Samples(0.14f));
    Oscillator saw(Wave::Saw);
    Filter band(Filter::Mode::BandPass);
    band.Set(1200, 0.4f);
    for (size_t i = 0; i < out.size(); ++i) {
        float t = T(i);
        float f = Sweep(t, 760, 230, 0.12f);
        out[i] = (band.Process(saw.Next(f)) * 1.6f + saw.Next(f) * 0.2f) * Decay(t, 0.045f);
    }
    return Finish(std::move(out), 0.75f);
}

std::vector<float> HitSound() {
    std::vector<float> out(Samples(0.12f));
    Noise noise(5);
    Filter high(Filter::Mode::HighPass);
    high.Set(2500);
    double phase = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        float t = T(i);
        // The phase counts cycles and adds up the current pitch divided by the sample rate.
        // Computing sin(2 pi f t) with a changing f would bend the pitch wrongly, so a sweep needs
        // this running sum.
        phase += Sweep(t, 260, 90, 0.08f) / kRate;
        float thump = std::sin(kTwoPi * static_cast<float>(phase)) * Decay(t, 0.035f);
        float tick = high.Process(noise.Next()) * Decay(t, 0.008f);
        out[i] = thump * 0.8f + tick * 0.7f;
    }
    return Finish(std::move(out), 0.8f);
}

std::vector<float> ExplosionSound() {
    std::vector<float> out(Samples(0.75f));
    Noise noise(7);
    Filter lp(Filter::Mode::LowPass);
    double phase = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        float t = T(i);
        // The cutoff is refreshed every 16 samples, often enough for a smooth fall and cheaper
        // than every sample. Index 0 counts too, so the filter is set before its first use.
        if (i % 16 == 0) lp.Set(180 + 3800 * Decay(t, 0.09f), 0.2f);
        float rumble = lp.Process(noise.Next()) * Decay(t, 0.22f);
        phase += Sweep(t, 110, 38, 0.3f) / kRate;
        float boom = std::sin(kTwoPi * static_cast<float>(phase)) * Decay(t, 0.12f);
        // tanh squeezes the sum into -1 to 1 with soft edges, and the gain of 2.2 drives it into
        // that bend for a rougher sound.
        out[i] = std::tanh(2.2f * (rumble * 1.3f + boom * 0.9f));
    }
    return Finish(std::move(out), 0.9f);
}

std::vector<float> BigExplosionSound() {
    std::vector<float> out(Samples(1.8f));
    Noise noise(9), sparks(13);
    Filter lp(Filter::Mode::LowPass), lp2(Filter::Mode::LowPass);
    Reverb room(0.8f, 0.5f);
    double phase = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        float t = T(i);
        if (i % 16 == 0) {
            lp.Set(120 + 5200 * Decay(t, 0.12f), 0.25f);
            // The time is held at 0 until 0.14 s, so the second filter stays fully open until the
            // second blast begins and closes only from then on.
            lp2.Set(90 + 2400 * Decay(std::max(0.f, t - 0.14f), 0.2f), 0.2f);
        }
        float n = noise.Next();
        float blast = lp.Process(n) * Decay(t, 0.35f);
        // Both blasts filter the same noise sample; the second joins in after 0.14 s with its own,
        // slower decay.
        float second = t > 0.14f ? lp2.Process(n) * Decay(t - 0.14f, 0.5f) : 0.f;
        phase += Sweep(t, 70, 24, 0.8f) / kRate;
        float boom = std::sin(kTwoPi * static_cast<float>(phase)) * Decay(t, 0.45f);
        // Debris: sparse crackles that thin out.
        float crackle = sparks.Next() > 0.995f - 0.01f * Decay(t, 0.5f) ? sparks.Next() : 0.f;
        // The crackle is added after tanh, so the loud blast does not flatten it.
        float dry = std::tanh(2.4f * (blast * 1.2f + second + boom * 1.1f)) +
                    crackle * 0.5f * Decay(t, 0.7f);
        out[i] = dry + room.Process(dry) * 0.25f;
    }
    return Finish(std::move(out), 0.95f);
}

std::vector<float> StarSound() {
    std::vector<float> out(Samples(0.22f));
    Oscillator a(Wave::Sine), b(Wave::Triangle);
    const float first = MidiToHz(88), second = MidiToHz(95);  // E6, B6
    for (size_t i = 0; i < out.size(); ++i) {
        float t = T(i);
        float f = t < 0.055f ? first : second;
        // The envelope starts again at 0.055 s, which makes the second note a fresh strike and not
        // a change of pitch in the first.
        float env = t < 0.055f ? Decay(t, 0.04f) : Decay(t - 0.055f, 0.06f);
        out[i] = (a.Next(f) * 0.7f + b.Next(f * 2) * 0.3f) * env;
    }
    return Finish(std::move(out), 0.7f);
}

std::vector<float> GemSound() {
    std::vector<float> out(Samples(0.75f), 0.f);
    const int notes[] = {84, 88, 91, 96, 100};  // C6 E6 G6 C7 E7
    for (int k = 0; k < 5; ++k) {
        size_t start = Samples(0.045f * static_cast<float>(k));
        float hz = MidiToHz(static_cast<float>(notes[k]));
        double pc = 0, pm = 0;
        for (size_t i = start; i < out.size(); ++i) {
            float t = T(i - start);
            // The first phase, at 2.76 times the pitch, bends the second one's. As the bend fades
            // faster than the note, each strike starts bright and metallic and ends close to a
            // pure tone.
            pm += hz * 2.76 / kRate;  // an inharmonic bell partial
            pc += hz / kRate;
            float mod = std::sin(kTwoPi * static_cast<float>(pm)) * 1.6f * Decay(t, 0.1f);
            out[i] += std::sin(kTwoPi * static_cast<float>(pc) + mod) * Decay(t, 0.22f) * 0.5f;
        }
    }
    return Finish(std::move(out), 0.75f);
}

std::vector<float> PowerupSound() {
    // Seven steps of 0.045 s and a ring of 0.18 s give about 0.495 s, and the whoosh is mixed into
    // this buffer without making it longer.
    std::vector<float> out =
        Arpeggio({72, 76, 79, 84, 88, 91, 96}, 0.045f, 0.18f, Wave::Square, 0.25f);
    // A rising whoosh under the notes.
    Noise noise(17);
    Filter band(Filter::Mode::BandPass);
    for (size_t i = 0; i < out.size(); ++i) {
        float t = T(i);
        if (i % 16 == 0) band.Set(Sweep(t, 400, 6000, 0.4f), 0.6f);
        out[i] = out[i] * 0.6f + band.Process(noise.Next()) * 0.5f * Decay(t, 0.2f);
    }
    Filter lp(Filter::Mode::LowPass);
    lp.Set(7000);
    for (float& x : out) x = lp.Process(x);
    return Finish(std::move(out), 0.75f);
}

std::vector<float> HealthSound() {
    std::vector<float> out(Samples(0.6f), 0.f);
    const int notes[] = {67, 71, 74, 79};  // G4 B4 D5 G5, rolled upwards
    for (int k = 0; k < 4; ++k) {
        Oscillator s(Wave::Sine), tr(Wave::Triangle);
        size_t start = Samples(0.06f * static_cast<float>(k));
        float hz = MidiToHz(static_cast<float>(notes[k]));
        // Notes enter 0.06 s apart and all ring to the end, so the roll builds up into a full
        // chord.
        for (size_t i = start; i < out.size(); ++i) {
            float t = T(i - start);
            float env = std::min(1.f, t / 0.02f) * Decay(t, 0.2f);
            out[i] += (s.Next(hz) * 0.6f + tr.Next(hz) * 0.4f) * env * 0.5f;
        }
    }
    return Finish(std::move(out), 0.7f);
}

std::vector<float> ClickSound() {
    std::vector<float> out(Samples(0.045f));
    Noise noise(19);
    Oscillator s(Wave::Sine);
    for (size_t i = 0; i < out.size(); ++i) {
        float t = T(i);
        // The noise dies away in a few milliseconds and gives the tap; the 1900 Hz tone lasts a
        // little longer.
        out[i] = s.Next(1900) * Decay(t, 0.012f) * 0.8f + noise.Next() * Decay(t, 0.0015f) * 0.4f;
    }
    return Finish(std::move(out), 0.6f);
}

std::vector<float> AlarmSound() {
    std::vector<float> out(Samples(0.62f), 0.f);
    Oscillator sq(Wave::Square, 0.5f);
    Filter lp(Filter::Mode::LowPass);
    lp.Set(2200, 0.2f);
    for (size_t i = 0; i < out.size(); ++i) {
        float t = T(i);
        // Two beeps, high then low, each with a short gap.
        bool first = t < 0.26f;
        // Time within the current beep. From 0.26 to 0.3 s it is negative and past 0.24 it is
        // over, and both count as silence.
        float local = first ? t : t - 0.3f;
        if (local < 0 || local > 0.24f) {
            // The filter is still fed zeros in the gaps, so its state runs down instead of jumping
            // when the next beep starts.
            out[i] = lp.Process(0);
            continue;
        }
        float env = std::min(1.f, local / 0.005f) * std::min(1.f, (0.24f - local) / 0.02f);
        out[i] = lp.Process(sq.Next(first ? 880.f : 660.f)) * env;
    }
    return Finish(std::move(out), 0.6f);
}

std::vector<float> PopupSound() {
    std::vector<float> out(Samples(0.18f));
    Oscillator s(Wave::Sine), tr(Wave::Triangle);
    for (size_t i = 0; i < out.size(); ++i) {
        float t = T(i);
        // The pitch rises here, from 380 to 950 Hz, and stays there after 0.1 s while the envelope
        // fades.
        float f = Sweep(t, 380, 950, 0.1f);
        float env = std::min(1.f, t / 0.006f) * Decay(t, 0.05f);
        out[i] = (s.Next(f) * 0.75f + tr.Next(f * 2) * 0.25f) * env;
    }
    return Finish(std::move(out), 0.7f);
}

std::vector<float> BossWarningSound() {
    std::vector<float> out(Samples(2.3f));
    Oscillator saw(Wave::Saw), saw2(Wave::Saw), sub(Wave::Sine);
    Filter lp(Filter::Mode::LowPass);
    lp.Set(1400, 0.3f);
    for (size_t i = 0; i < out.size(); ++i) {
        float t = T(i);
        // Three rising wails, 0.75 s apart.
        float local = std::fmod(t, 0.75f);
        // Each wail swells in 0.04 s and fades out from 0.58 to 0.68 s, which leaves 0.07 s of
        // silence before the next.
        float env =
            std::min(1.f, local / 0.04f) * std::min(1.f, std::max(0.f, 0.68f - local) / 0.1f);
        // A quarter of a sine wave lifts the pitch from 190 to 280 Hz, quickly at first and
        // levelling off at the top.
        float f = 190 + 90 * std::sin(std::min(local / 0.68f, 1.f) * 3.14159f * 0.5f);
        float x = saw.Next(f) * 0.5f + saw2.Next(f * 1.51f) * 0.25f + sub.Next(f * 0.5f) * 0.5f;
        // The envelope comes after tanh, so the distortion keeps its strength while the wail
        // fades.
        out[i] = std::tanh(1.8f * lp.Process(x)) * env;
    }
    return Finish(std::move(out), 0.85f);
}

// The table is static because the returned span only points to it. It holds functions, not
// samples, so nothing is computed until a caller runs an entry.
std::span<const Effect> Effects() {
    static const Effect effects[] = {
        {"shot", ShotSound},
        {"enemy_shot", EnemyShotSound},
        {"hit", HitSound},
        {"explosion", ExplosionSound},
        {"big_explosion", BigExplosionSound},
        {"star", StarSound},
        {"gem", GemSound},
        {"powerup", PowerupSound},
        {"health", HealthSound},
        {"click", ClickSound},
        {"alarm", AlarmSound},
        {"popup", PopupSound},
        {"boss_warning", BossWarningSound},
    };
    return effects;
}

}  // namespace game_sound
