// A step sequencer for music made in code: tracks of notes on a grid of steps (sixteenths by
// default), each played by an instrument, mixed into one seamless loop with a shared echo and
// reverb. The loop is made a block at a time: neither the whole loop in float (a minute is
// megabytes) nor a long note is ever held whole, only the 16-bit result. Short notes that
// repeat (same pitch, length and strength) are rendered once and kept while they come back.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

namespace audio::synth {

struct Note {
    int step = 0;    // start on the grid
    int length = 1;  // in steps
    int pitch = 60;  // MIDI note number
    float velocity = 1;
};

// One note of an instrument, played a block of samples at a time.
class Voice {
public:
    explicit Voice(size_t length) : length_(length) {}
    virtual ~Voice() = default;
    size_t length() const { return length_; }  // samples in all
    // The next `count` samples (no more than are left).
    virtual void Render(float* out, size_t count) = 0;

private:
    size_t length_;
};

// Starts one note: `gate` seconds held; the instrument may ring on after it.
using Instrument = std::function<std::unique_ptr<Voice>(float hz, float gate, float velocity)>;

// A voice that plays samples made beforehand.
class SampledVoice final : public Voice {
public:
    explicit SampledVoice(std::vector<float> samples)
        : Voice(samples.size()), samples_(std::move(samples)) {}
    void Render(float* out, size_t count) override;

private:
    std::vector<float> samples_;
    size_t pos_ = 0;
};

// A voice whose samples `State::Next(i)` gives one by one, for i = 0, 1, ...
template <class State>
class StepVoice final : public Voice {
public:
    StepVoice(size_t length, State state) : Voice(length), state_(std::move(state)) {}
    void Render(float* out, size_t count) override {
        // A local copy, which the compiler knows `out` does not overwrite: it stays in registers.
        State state = state_;
        size_t i = i_;
        for (size_t k = 0; k < count; ++k) out[k] = state.Next(i++);
        state_ = state;
        i_ = i;
    }

private:
    State state_;
    size_t i_ = 0;
};
template <class State>
std::unique_ptr<Voice> MakeVoice(size_t length, State state) {
    return std::make_unique<StepVoice<State>>(length, std::move(state));
}

struct Track {
    Instrument instrument;
    std::vector<Note> notes;
    float gain = 1;
    float send = 0;  // share sent to the echo and reverb
    // The instrument's sound does not depend on how long a note is held (drums, bells):
    // notes of any length share one rendering.
    bool ignoresLength = false;
};

struct Song {
    float bpm = 120;
    int stepsPerBeat = 4;
    int steps = 64;  // length of the loop
    std::vector<Track> tracks;
    float echoSteps = 3;  // echo time in steps
    float echoFeedback = 0.35f;
    float reverbSize = 0.6f;
    float reverbMix = 0.5f;  // of the sent signal
    float peak = 0.8f;       // the loudest sample after mixing

    float secondsPerStep() const { return 60.f / bpm / static_cast<float>(stepsPerBeat); }
    float seconds() const { return secondsPerStep() * static_cast<float>(steps); }
};

// The whole song as mono float samples (tests, tools); tails past the end wrap round to the
// start, so the clip loops without a seam.
std::vector<float> RenderSong(const Song& song);
// The same as 16-bit samples at `rate` (ToPcm16 of ResampleLoop of RenderSong, sample for
// sample), made without ever holding the float loop.
std::vector<int16_t> RenderSongPcm16(const Song& song, int rate);

// "C4", "F#3", "Bb2" to a MIDI note number; -1 when it is not a note name.
int ParseNoteName(std::string_view name);

// Appends notes written one token per step, separated by blanks: a note name, "." for a
// rest, "-" to hold the previous note a step longer. Chords: names joined with "+"
// ("C4+E4+G4").
void AddPattern(Track& track, std::string_view pattern, int startStep, int transpose = 0,
                float velocity = 1);
// Appends hits of one pitch: "x" a hit, "o" a soft hit, "." nothing (no blanks needed).
void AddHits(Track& track, std::string_view pattern, int startStep, int pitch = 60);

}  // namespace audio::synth
