// A step sequencer for music made in code: tracks of notes on a grid of steps (sixteenths by
// default), each played by an instrument function, mixed into one seamless loop with a
// shared echo and reverb. Notes that repeat (same pitch, length and strength) are rendered
// once and copied, which keeps a minute of music to a few tens of milliseconds.
#pragma once

#include <functional>
#include <string_view>
#include <vector>

namespace audio::synth {

struct Note {
    int step = 0;    // start on the grid
    int length = 1;  // in steps
    int pitch = 60;  // MIDI note number
    float velocity = 1;
};

// Renders one note: `gate` seconds held; the instrument may ring on after it.
using Instrument = std::function<std::vector<float>(float hz, float gate, float velocity)>;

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

// The whole song as mono samples; tails past the end wrap round to the start, so the clip
// loops without a seam.
std::vector<float> RenderSong(const Song& song);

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
