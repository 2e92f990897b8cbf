/*
 * Checks the parts a song is rendered from (note names, oscillators, envelope, low-pass filter,
 * resampler) against numbers worked out by hand, then the sequencer that turns tracks of notes
 * into a loop. The largest test gives the same Song to RenderSong and to MixWhole, a plain
 * reference mixer, and demands equal samples. MixWhole makes two passes over the notes with the
 * echo and reverb between them, so its order of steps defines the expected sound. A change to the
 * mixing rules has to be made in both places, or the comparison fails.
 */
#include "platform/audio/synth.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <tuple>
#include <vector>

#include "platform/audio/sequencer.h"

namespace {

using namespace audio::synth;

TEST(Synth, NoteNamesAndPitches) {
    struct Case {
        const char* name;
        int note;
    };
    // Octaves count from C-1 = 0, so a note is 12 * (octave + 1) plus its semitone: Bb3 is 12 * 4
    // + 10 = 58 and g9 is 12 * 10 + 7 = 127. An unknown letter, a missing octave or trailing text
    // gives -1.
    for (Case c : {Case{"A4", 69}, Case{"C4", 60}, Case{"C#4", 61}, Case{"Bb3", 58}, Case{"C-1", 0},
                   Case{"g9", 127}, Case{"H2", -1}, Case{"C", -1}, Case{"C4x", -1}})
        EXPECT_EQ(ParseNoteName(c.name), c.note) << c.name;
    EXPECT_FLOAT_EQ(MidiToHz(69), 440);
    // Twelve notes up is one octave, which doubles 440 Hz.
    EXPECT_NEAR(MidiToHz(81), 880, 1e-3f);
}

TEST(Synth, OscillatorsRunAtTheirPitchWithinFullScale) {
    for (Wave w : {Wave::Sine, Wave::Triangle, Wave::Saw, Wave::Square}) {
        Oscillator osc(w);
        int rising = 0;
        float prev = osc.Next(441), peak = 0;
        for (int i = 1; i < 44100; ++i) {
            float y = osc.Next(441);
            // A wave crosses zero upwards once per cycle, so one second (44100 samples) at 441 Hz
            // must give 441 crossings. The tolerance of 2 covers a cycle cut off at either end.
            if (prev < 0 && y >= 0) ++rising;
            prev = y;
            peak = std::max(peak, std::fabs(y));
        }
        EXPECT_NEAR(rising, 441, 2) << static_cast<int>(w);
        EXPECT_LE(peak, 1.2f);
        EXPECT_GT(peak, 0.9f);
    }
    // The argument is in turns, not radians: 0.25 is a quarter circle, 0.125 is 45 degrees, and
    // 0.9 lands in the negative half.
    EXPECT_NEAR(SinTurns(0.25f), 1.f, 1e-4f);
    EXPECT_NEAR(SinTurns(0.125f), std::sin(3.14159265f / 4), 1e-4f);
    EXPECT_NEAR(SinTurns(0.9f), std::sin(2 * 3.14159265f * 0.9f), 1e-4f);
}

TEST(Synth, EnvelopesAttackHoldAndRelease) {
    // Attack 0.1 s, decay 0.1 s, sustain level 0.5, release 0.2 s. The second argument of At is
    // how long the note is held: with 1 s held, 1.1 s is 0.1 s into the release, so half of 0.5 is
    // left, and the whole envelope lasts 1 + 0.2 = 1.2 s.
    Adsr env{0.1f, 0.1f, 0.5f, 0.2f};
    EXPECT_FLOAT_EQ(env.At(0, 1), 0);
    EXPECT_NEAR(env.At(0.05f, 1), 0.5f, 1e-5f);
    EXPECT_NEAR(env.At(0.1f, 1), 1, 1e-5f);
    EXPECT_NEAR(env.At(0.5f, 1), 0.5f, 1e-5f);   // sustained while held
    EXPECT_NEAR(env.At(1.1f, 1), 0.25f, 1e-5f);  // half way through the release
    EXPECT_EQ(env.At(1.3f, 1), 0);
    EXPECT_FLOAT_EQ(env.Length(1), 1.2f);
}

TEST(Synth, LowPassPassesBassAndStopsTreble) {
    auto rms = [](Wave w, float hz) {
        Filter lp(Filter::Mode::LowPass);
        lp.Set(500);
        Oscillator osc(w);
        double sum = 0;
        for (int i = 0; i < 44100; ++i) {
            float y = lp.Process(osc.Next(hz));
            // The first tenth of a second is left out so that the filter settling from rest does
            // not count.
            if (i > 4410) sum += y * y;
        }
        return std::sqrt(sum / (44100 - 4410));
    };
    // A full-scale sine has an RMS of about 0.707, so the bass must pass almost whole. 8000 Hz is
    // 16 times the cutoff; a first-order slope would still leave about 0.044, so the 0.01 limit
    // needs a steeper one.
    EXPECT_GT(rms(Wave::Sine, 100), 0.6);
    EXPECT_LT(rms(Wave::Sine, 8000), 0.01);
}

TEST(Sequencer, PatternsHoldNotesAndPlayChords) {
    Track t;
    // Each token is one step from step 16 on: "-" lengthens the note before it, "." is a rest, and
    // "+" joins notes that share a step and a length. C4 thus holds steps 16 to 18, the chord 20
    // and 21, and A4 starts at 23.
    AddPattern(t, "C4 - - . E4+G4 - . A4", 16);
    ASSERT_EQ(t.notes.size(), 4u);
    EXPECT_EQ(t.notes[0].step, 16);
    EXPECT_EQ(t.notes[0].length, 3);
    EXPECT_EQ(t.notes[1].pitch, 64);
    EXPECT_EQ(t.notes[2].pitch, 67);
    EXPECT_EQ(t.notes[2].step, 20);
    EXPECT_EQ(t.notes[2].length, 2);
    EXPECT_EQ(t.notes[3].step, 23);
    Track hits;
    AddHits(hits, "x.o.", 0);
    ASSERT_EQ(hits.notes.size(), 2u);
    EXPECT_FLOAT_EQ(hits.notes[1].velocity, 0.6f);
}

TEST(Sequencer, SongsLoopWithoutASeam) {
    // One long note starting just before the end: its tail must come round to the start.
    Song s;
    s.bpm = 120;
    s.steps = 16;  // two seconds
    s.reverbMix = 0;
    Track t;
    // The voice ignores pitch, gate and velocity and gives half a second of constant 1. Started at
    // step 15 (1.875 s), it ends at 2.375 s, so 0.375 s must wrap to the start while the middle of
    // the loop stays silent.
    t.instrument = [](float, float, float) {
        return std::make_unique<SampledVoice>(std::vector<float>(Samples(0.5f), 1.f));
    };
    t.notes.push_back({15, 1, 60, 1});
    s.tracks.push_back(t);
    std::vector<float> out = RenderSong(s);
    EXPECT_EQ(out.size(), Samples(2.f));
    EXPECT_GT(out[Samples(0.1f)], 0.5f);  // the wrapped tail
    EXPECT_NEAR(out[Samples(1.0f)], 0.f, 1e-3f);
    EXPECT_NEAR(*std::max_element(out.begin(), out.end()), s.peak, 1e-4f);
}

// The loop mixed the plain way, into one float buffer of the whole loop: every note of every
// track rendered whole and added (wrapping round), first for the echo and reverb, which
// replace it with what they give back (their tail wrapping round too), then the notes again
// on top; scaled to the peak. The block mixer must give exactly these samples.
std::vector<float> MixWhole(const Song& song) {
    const float sps = song.secondsPerStep();
    std::vector<float> mix(Samples(song.seconds()), 0.f);
    // An empty mix has to leave here, because the effect loop below takes an index modulo its
    // size.
    if (mix.empty()) return mix;
    auto addNotes = [&](bool send) {
        for (const Track& t : song.tracks) {
            const float gain = t.gain * (send ? t.send : 1.f);
            if (!t.instrument || gain == 0) continue;
            // Equal notes of a track are rendered once. Velocity counts in whole hundredths, and
            // when the track ignores length, the first note of a key supplies the samples for
            // later ones of another length.
            std::map<std::tuple<int, int, int>, std::vector<float>> rendered;
            for (const Note& n : t.notes) {
                auto key = std::make_tuple(n.pitch, t.ignoresLength ? 1 : n.length,
                                           static_cast<int>(n.velocity * 100));
                auto it = rendered.find(key);
                if (it == rendered.end()) {
                    auto voice = t.instrument(MidiToHz(static_cast<float>(n.pitch)),
                                              sps * static_cast<float>(n.length), n.velocity);
                    std::vector<float> samples(voice->length());
                    voice->Render(samples.data(), samples.size());
                    it = rendered.emplace(key, std::move(samples)).first;
                }
                MixInto(mix, Samples(sps * static_cast<float>(n.step)), it->second, gain, true);
            }
        }
    };
    // The send pass must come first: the effect loop overwrites the mix in place, and the dry
    // notes added afterwards stay untouched by it.
    addNotes(true);
    Delay echo(sps * song.echoSteps, song.echoFeedback, 1.f);
    Reverb room(song.reverbSize, 0.45f);
    const size_t total = mix.size();
    // Silence is fed in for 2.5 s after the end so the effects can ring out. By then each sample
    // they wrap onto already holds its wet value, so adding is right; a 0.5 s loop is passed over
    // five times.
    for (size_t i = 0; i < total + Samples(2.5f); ++i) {
        float x = i < total ? mix[i] : 0.f;
        float wet = echo.Process(x) - x * 0.5f;
        wet += room.Process(wet) * song.reverbMix;
        if (i < total)
            mix[i] = wet * 0.6f;
        else
            mix[i % total] += wet * 0.6f;
    }
    addNotes(false);
    Normalize(mix, song.peak);
    return mix;
}

// A saw that dies away over `seconds` after the note is let go.
Instrument Fading(float seconds) {
    struct Saw {
        float hz, velocity;
        Oscillator osc{Wave::Saw};
        Falloff amp{0.2f};
        // The sample index is not needed, since the oscillator and the falloff advance their own
        // state. Next must therefore be called once per sample, in order.
        float Next(size_t) { return osc.Next(hz) * amp.Next() * velocity; }
    };
    return [seconds](float hz, float gate, float velocity) {
        return MakeVoice(Samples(gate + seconds), Saw{hz, velocity});
    };
}

TEST(Sequencer, BlockMixingGivesTheSamplesOfMixingTheWholeLoop) {
    // Short notes (kept whole), long ones (played as voices), one longer than the loop (it
    // comes round twice), notes running past the end, a track that is only sent, one that is
    // silent, and a loop that is shorter or longer than the echo's tail.
    auto song = [](int steps, float bpm) {
        Song s;
        s.bpm = bpm;
        s.steps = steps;
        Track shortNotes;
        shortNotes.instrument = Fading(0.1f);
        shortNotes.gain = 0.7f;
        shortNotes.send = 0.3f;
        // E4 occurs with lengths of one and two steps and C4 repeats at the same length, so
        // rendered notes are both reused and kept apart.
        AddPattern(shortNotes, "C4 E4 G4 C4 . C4 E4 - G4 C4 E4 G4 . . C5 C4", 0);
        AddHits(shortNotes, "x.o.x.o.x.o.x.ox", 0, 36);
        s.tracks.push_back(shortNotes);
        Track longNotes;
        longNotes.instrument = Fading(1.5f);
        longNotes.gain = 0.4f;
        longNotes.send = 0.6f;
        AddPattern(longNotes, "A3+C4 - - - . . F3 - - - - - - - G3 D4", 0);
        longNotes.notes.push_back({steps - 1, 1, 40, 0.9f});
        s.tracks.push_back(longNotes);
        Track huge;
        // Starting half way, held for 2 steps and fading for 1.7 loops, the note ends about 2.3
        // loop lengths in when there are 16 steps.
        huge.instrument = Fading(static_cast<float>(steps) * s.secondsPerStep() * 1.7f);
        huge.notes.push_back({steps / 2, 2, 52, 1.f});
        huge.gain = 0.3f;
        s.tracks.push_back(huge);
        Track sentOnly;
        sentOnly.instrument = Fading(0.6f);
        sentOnly.gain = 0.5f;
        sentOnly.send = 1;
        sentOnly.ignoresLength = true;
        AddHits(sentOnly, "x...x...x...x...", 0, 60);
        s.tracks.push_back(sentOnly);
        Track silent = sentOnly;
        // Zero gain drops the track from the send pass too, although its send is still 1.
        silent.gain = 0;
        s.tracks.push_back(silent);
        return s;
    };
    struct Case {
        int steps;
        float bpm;
    };
    // The loops last 2 s, about 13.1 s and 0.5 s, on both sides of the 2.5 s effect tail.
    for (Case c : {Case{16, 120}, Case{96, 110}, Case{16, 480}}) {
        const Song s = song(c.steps, c.bpm);
        const std::vector<float> whole = MixWhole(s);
        // Float equality is exact on purpose, so even the order of additions matters. A mismatch
        // ends the test, as the PCM checks below build on the same samples.
        ASSERT_EQ(RenderSong(s), whole) << c.steps << " steps at " << c.bpm;
        for (int rate : {32000, 22050, 44100})
            EXPECT_EQ(RenderSongPcm16(s, rate), audio::ToPcm16(ResampleLoop(whole, rate)))
                << c.steps << " steps at " << c.bpm << ", " << rate << " Hz";
    }
    // Silence stays silence (nothing to scale).
    Song quiet;
    quiet.steps = 16;
    // The peak here is 0, and dividing by it would fill the loop with NaN.
    EXPECT_EQ(RenderSong(quiet), std::vector<float>(Samples(quiet.seconds()), 0.f));
    EXPECT_EQ(RenderSongPcm16(quiet, 32000), audio::ToPcm16(ResampleLoop(MixWhole(quiet), 32000)));
}

TEST(Synth, ResampledLoopsKeepTheirLengthAndPitch) {
    // One second holds 441 whole cycles, so the tone joins up at the loop point and resampling
    // across it adds no extra crossing.
    std::vector<float> tone(44100);
    Oscillator osc(Wave::Sine);
    for (float& x : tone) x = osc.Next(441);
    std::vector<float> low = ResampleLoop(tone, 32000);
    EXPECT_NEAR(static_cast<double>(low.size()), 32000, 1);
    int rising = 0;
    for (size_t i = 1; i < low.size(); ++i)
        if (low[i - 1] < 0 && low[i] >= 0) ++rising;
    EXPECT_NEAR(rising, 441, 2);
}

}  // namespace
