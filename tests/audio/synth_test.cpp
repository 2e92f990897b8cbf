#include "platform/audio/synth.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/audio/sequencer.h"

namespace {

using namespace audio::synth;

TEST(Synth, NoteNamesAndPitches) {
    struct Case {
        const char* name;
        int note;
    };
    for (Case c : {Case{"A4", 69}, Case{"C4", 60}, Case{"C#4", 61}, Case{"Bb3", 58}, Case{"C-1", 0},
                   Case{"g9", 127}, Case{"H2", -1}, Case{"C", -1}, Case{"C4x", -1}})
        EXPECT_EQ(ParseNoteName(c.name), c.note) << c.name;
    EXPECT_FLOAT_EQ(MidiToHz(69), 440);
    EXPECT_NEAR(MidiToHz(81), 880, 1e-3f);
}

TEST(Synth, OscillatorsRunAtTheirPitchWithinFullScale) {
    for (Wave w : {Wave::Sine, Wave::Triangle, Wave::Saw, Wave::Square}) {
        Oscillator osc(w);
        int rising = 0;
        float prev = osc.Next(441), peak = 0;
        for (int i = 1; i < 44100; ++i) {
            float y = osc.Next(441);
            if (prev < 0 && y >= 0) ++rising;
            prev = y;
            peak = std::max(peak, std::fabs(y));
        }
        EXPECT_NEAR(rising, 441, 2) << static_cast<int>(w);
        EXPECT_LE(peak, 1.2f);
        EXPECT_GT(peak, 0.9f);
    }
    EXPECT_NEAR(SinTurns(0.25f), 1.f, 1e-4f);
    EXPECT_NEAR(SinTurns(0.125f), std::sin(3.14159265f / 4), 1e-4f);
    EXPECT_NEAR(SinTurns(0.9f), std::sin(2 * 3.14159265f * 0.9f), 1e-4f);
}

TEST(Synth, EnvelopesAttackHoldAndRelease) {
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
            if (i > 4410) sum += y * y;
        }
        return std::sqrt(sum / (44100 - 4410));
    };
    EXPECT_GT(rms(Wave::Sine, 100), 0.6);
    EXPECT_LT(rms(Wave::Sine, 8000), 0.01);
}

TEST(Sequencer, PatternsHoldNotesAndPlayChords) {
    Track t;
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

TEST(Synth, ResampledLoopsKeepTheirLengthAndPitch) {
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
