/*
 * Writes out the game's four pieces as data: each song function fills a `Song` with tempo, effect
 * settings and notes on a grid of sixteenths, and returns it without rendering a sample. It sets
 * up a chord table with one entry per bar, then makes its tracks one by one with `NewTrack` and
 * fills them through the helpers. The helpers take bar ranges whose end is not included. They look
 * up harmony by the bar's number in the whole song, so parts that enter at different bars still
 * agree.
 */
#include "scenes/sound/music.h"

#include <initializer_list>
#include <string>
#include <typeinfo>
#include <vector>

#include "scenes/sound/instruments.h"

namespace game_sound {

using audio::synth::AddHits;
using audio::synth::AddPattern;
using audio::synth::ParseNoteName;
using audio::synth::Song;
using audio::synth::Track;

namespace {

constexpr int kBar = 16;  // steps of a bar (sixteenths)

// A chord as note numbers, lowest first, from names ("A3 C4 E4").
std::vector<int> Chord(const char* names) {
    std::vector<int> notes;
    std::string s(names);
    size_t i = 0;
    while (i < s.size()) {
        size_t j = s.find(' ', i);
        // Without this the last name would leave `j` at `npos`, and `j + 1` below would wrap to 0
        // and start over without end.
        if (j == std::string::npos) j = s.size();
        if (j > i) notes.push_back(ParseNoteName(s.substr(i, j - i)));
        i = j + 1;
    }
    return notes;
}

Track& NewTrack(Song& song, audio::synth::Instrument instrument, float gain, float send = 0) {
    Track t;
    // Drums and bells ring the same however long a note is held.
    using Fn = std::unique_ptr<audio::synth::Voice> (*)(float, float, float);
    // Only a plain function pointer can match: an instrument wrapped in a lambda has another
    // target type, and the type test keeps a null `target` from being read. `Pluck` isn't listed,
    // as the gate sets how long its voice runs.
    for (Fn f :
         {Fn{Kick}, Fn{Snare}, Fn{Clap}, Fn{ClosedHat}, Fn{OpenHat}, Fn{NoiseSnare}, Fn{Bell}})
        if (instrument.target_type() == typeid(Fn) && *instrument.target<Fn>() == f)
            t.ignoresLength = true;
    // Moved only after the comparison above, which needs the function still in place.
    t.instrument = std::move(instrument);
    t.gain = gain;
    t.send = send;
    song.tracks.push_back(std::move(t));
    // Use the reference only until the next `NewTrack`, as adding a track may move the ones before
    // it. Each song below finishes one track before it starts another.
    return song.tracks.back();
}

// One hit pattern (16 characters a bar) over a range of bars.
void Hits(Track& t, const char* bar, int from, int to, int pitch = 60) {
    for (int b = from; b < to; ++b) AddHits(t, bar, b * kBar, pitch);
}

// A bass line over a range of bars, one chord root per bar: in the pattern "x" plays the root,
// "o" the octave above, "5" the fifth, "-" holds, "." rests.
void Bass(Track& t, const std::vector<int>& roots, const char* pattern, int from, int to,
          float velocity = 1) {
    for (int b = from; b < to; ++b) {
        // With four roots, bar 18 takes root 2, wherever the section started. `roots` must not be
        // empty.
        int root = roots[static_cast<size_t>(b) % roots.size()];
        int step = b * kBar;
        for (int i = 0; pattern[i]; ++i, ++step) {
            char c = pattern[i];
            // A hold only stretches a note begun in this bar. With none yet, `-` falls through,
            // gets pitch -1 and rests. `x-------` adds one note and grows it to 8 steps.
            if (c == '-' && !t.notes.empty() && t.notes.back().step >= b * kBar) {
                ++t.notes.back().length;
                continue;
            }
            // With root 33, `o` gives 45 and `5` gives 40.
            int pitch = c == 'x' ? root : c == 'o' ? root + 12 : c == '5' ? root + 7 : -1;
            if (pitch >= 0) t.notes.push_back({step, 1, pitch, velocity});
        }
    }
}

// Broken chords: each digit picks a chord note (0 = lowest; past the top it climbs octaves),
// "." rests; notes last `length` steps.
void Arp(Track& t, const std::vector<std::vector<int>>& chords, const char* pattern, int from,
         int to, int length = 1, int transpose = 0, float velocity = 1) {
    for (int b = from; b < to; ++b) {
        const auto& chord = chords[static_cast<size_t>(b) % chords.size()];
        int step = b * kBar;
        for (int i = 0; pattern[i]; ++i, ++step) {
            char c = pattern[i];
            if (c < '0' || c > '9') continue;
            int k = c - '0';
            int n = static_cast<int>(chord.size());
            // In a chord of three, digit 4 is the second note an octave up (4 % 3 = 1, 4 / 3 = 1);
            // in a chord of four it is the lowest an octave up. So a pattern has to suit the chord
            // size, and a chord needs at least one note.
            int pitch = chord[static_cast<size_t>(k % n)] + 12 * (k / n) + transpose;
            t.notes.push_back({step, length, pitch, velocity});
        }
    }
}

// Whole-bar chords.
void Chords(Track& t, const std::vector<std::vector<int>>& chords, int from, int to,
            int transpose = 0, float velocity = 1) {
    for (int b = from; b < to; ++b)
        for (int n : chords[static_cast<size_t>(b) % chords.size()])
            t.notes.push_back({b * kBar, kBar, n + transpose, velocity});
}

// A melody written bar by bar (16 tokens each), placed from bar `at`.
void Melody(Track& t, std::initializer_list<const char*> bars, int at, int transpose = 0,
            float velocity = 1) {
    int b = at;
    for (const char* bar : bars) AddPattern(t, bar, (b++) * kBar, transpose, velocity);
}

}  // namespace

// Builds up every four bars: kick, hat and bass, then clap and plucks, then pad and tune. Bars 16
// and 17 thin out the kick and hold the bass before the last two drive again. The 20 bars are 80
// beats, 37.5 s at 128 bpm.
Song RunTrack1() {
    Song s;
    s.bpm = 128;
    s.steps = 20 * kBar;
    s.echoSteps = 3;
    const std::vector<int> roots = {ParseNoteName("A1"), ParseNoteName("F1"), ParseNoteName("C2"),
                                    ParseNoteName("G1")};
    // Same length and order as `roots`, so bass and chords change together. The third chord is C
    // with G at the bottom, close to its neighbours, so digit 0 plays G there and not the root.
    const std::vector<std::vector<int>> chords = {Chord("A3 C4 E4"), Chord("F3 A3 C4"),
                                                  Chord("G3 C4 E4"), Chord("G3 B3 D4")};

    Track& kick = NewTrack(s, Kick, 0.95f);
    Hits(kick, "x...x...x...x...", 0, 16);
    Hits(kick, "x.......x.......", 16, 18);
    Hits(kick, "x...x...x...x.x.", 18, 20);
    Track& clap = NewTrack(s, Clap, 0.5f, 0.2f);
    Hits(clap, "....x.......x...", 4, 20);
    Track& hat = NewTrack(s, ClosedHat, 0.28f);
    Hits(hat, "..x...x...x...x.", 0, 4);
    Hits(hat, "o.x.o.x.o.x.o.xo", 4, 20);
    Track& open = NewTrack(s, OpenHat, 0.18f);
    Hits(open, "..............x.", 8, 16);

    Track& bass = NewTrack(s, SawBass, 0.5f);
    Bass(bass, roots, "x.o.x.o.x.o.x.oo", 0, 16);
    Bass(bass, roots, "x-------x-------", 16, 18);
    Bass(bass, roots, "x.o.x.o.x.o.x.oo", 18, 20);

    Track& arp = NewTrack(s, Pluck, 0.22f, 0.4f);
    Arp(arp, chords, "0123210123432101", 4, 20, 1, 12);

    Track& pad = NewTrack(s, Pad, 0.2f, 0.35f);
    Chords(pad, chords, 8, 20);

    Track& lead = NewTrack(s, SynthLead, 0.32f, 0.35f);
    const auto tune = {
        "A4 - - - E5 - - - D5 - C5 - B4 - C5 -",   "A4 - - - - - . . F4 - A4 - C5 - E5 -",
        "G5 - - - E5 - - - C5 - D5 - E5 - G5 -",   "D5 - - - - - - - B4 - - - G4 - - -",
        "A4 - C5 - E5 - A5 - G5 - E5 - D5 - E5 -", "F5 - - - E5 - C5 - A4 - - - C5 - - -",
        "E5 - - - G5 - - - C6 - B5 - G5 - E5 -",   "D5 - - - B4 - - - D5 - - - - - - -"};
    Melody(lead, tune, 8);
    Melody(lead,
           {"A5 - - - - - - - E5 - - - - - - -", "F5 - - - - - - - C5 - - - - - - -",
            "E5 - - - - - - - G5 - - - - - - -", "D5 - - - - - - - B4 - - - - - - -"},
           16, 0, 0.8f);
    return s;
}

Song RunTrack2() {
    Song s;
    s.bpm = 140;
    s.steps = 20 * kBar;
    s.echoSteps = 3;
    s.echoFeedback = 0.3f;
    s.reverbMix = 0.3f;
    const std::vector<int> roots = {ParseNoteName("E2"), ParseNoteName("D2"), ParseNoteName("C2"),
                                    ParseNoteName("B1")};
    const std::vector<std::vector<int>> chords = {Chord("E4 G4 B4"), Chord("D4 F#4 A4"),
                                                  Chord("C4 E4 G4"), Chord("B3 D#4 F#4")};

    Track& bass = NewTrack(s, TriangleBass, 0.6f);
    Bass(bass, roots, "x.x.5.x.o.x.5.x.", 0, 20);
    Track& arp = NewTrack(s, ChipArp, 0.16f, 0.2f);
    // Groups of three over 16 steps shift against the beat; from bar 8 groups of four line up with
    // it, and digit 3 adds the lowest note an octave up.
    Arp(arp, chords, "0120120120120120", 0, 8);
    Arp(arp, chords, "0123012301230123", 8, 20);
    Track& hat = NewTrack(s, ClosedHat, 0.22f);
    Hits(hat, "x.o.x.o.x.o.x.o.", 0, 20);
    Track& kick = NewTrack(s, Kick, 0.8f);
    Hits(kick, "x.....x...x.....", 4, 16);
    Hits(kick, "x.......x.......", 16, 20);
    Track& snare = NewTrack(s, NoiseSnare, 0.45f, 0.1f);
    Hits(snare, "....x.......x...", 4, 16);
    Hits(snare, "....x.......x.xx", 15, 16);
    Hits(snare, "....x.......x...", 16, 20);

    Track& lead = NewTrack(s, ChipLead, 0.26f, 0.3f);
    // The first four bars are written out again in the second `Melody` call below, so an edit to
    // the opening has to be made in both places.
    const auto tune = {
        "E5 - G5 - B5 - - - A5 - G5 - F#5 - G5 -", "F#5 - - - A5 - - - D5 - - - F#5 - A5 -",
        "G5 - - - E5 - G5 - C6 - - - B5 - A5 -",   "B5 - - - - - - - D#5 - F#5 - B5 - - -",
        "E6 - D6 - B5 - G5 - A5 - B5 - G5 - E5 -", "F#5 - A5 - D6 - - - C6 - B5 - A5 - - -",
        "G5 - A5 - B5 - C6 - E6 - - - D6 - C6 -",  "B5 - - - A5 - - - F#5 - - - D#5 - - -"};
    Melody(lead, tune, 8);
    // The last four bars answer an octave down, softer.
    Melody(lead,
           {"E5 - G5 - B5 - - - A5 - G5 - F#5 - G5 -", "F#5 - - - A5 - - - D5 - - - F#5 - A5 -",
            "G5 - - - E5 - G5 - C6 - - - B5 - A5 -", "B5 - - - - - - - D#5 - F#5 - B5 - - -"},
           16, -12, 0.8f);
    return s;
}

Song RunTrack3() {
    Song s;
    s.bpm = 120;
    s.steps = 16 * kBar;
    // Six steps at 120 bpm are 0.75 s.
    s.echoSteps = 6;
    s.echoFeedback = 0.4f;
    s.reverbSize = 0.8f;
    const std::vector<int> roots = {ParseNoteName("D2"), ParseNoteName("Bb1"), ParseNoteName("G1"),
                                    ParseNoteName("A1")};
    // Voiced to move little: one note changes from the first chord to the second, and one from the
    // second to the third. After the first chord the root is no longer the lowest note; the bass
    // supplies it.
    const std::vector<std::vector<int>> chords = {Chord("D4 F4 A4"), Chord("D4 F4 Bb4"),
                                                  Chord("D4 G4 Bb4"), Chord("C#4 E4 A4")};

    Track& bass = NewTrack(s, SawBass, 0.45f);
    Bass(bass, roots, "xxoxxxoxxxoxxxox", 0, 16, 0.9f);
    Track& kick = NewTrack(s, Kick, 0.9f);
    Hits(kick, "x...x...x...x...", 0, 16);
    Track& hat = NewTrack(s, ClosedHat, 0.22f);
    Hits(hat, "..x...x...x...x.", 0, 4);
    Hits(hat, "x.x.x.x.x.x.x.x.", 4, 16);
    Track& snare = NewTrack(s, Snare, 0.5f, 0.25f);
    Hits(snare, "....x.......x...", 4, 16);
    Track& bell = NewTrack(s, Bell, 0.16f, 0.5f);
    // Bells start on every other step but ring on past the next one, so they overlap. They play
    // the chords an octave up and the pad an octave down, which keeps the two apart.
    Arp(bell, chords, "0.2.1.3.2.4.3.1.", 4, 16, 1, 12);
    Track& pad = NewTrack(s, Pad, 0.2f, 0.4f);
    Chords(pad, chords, 8, 16, -12);

    Track& lead = NewTrack(s, SynthLead, 0.3f, 0.45f);
    Melody(lead,
           {"D5 - - - - - - - F5 - - - E5 - D5 -", "F5 - - - - - - - D5 - - - - - - -",
            "G5 - - - A5 - - - Bb5 - - - A5 - G5 -", "A5 - - - - - - - E5 - - - C#5 - - -",
            "D6 - - - C6 - A5 - - - F5 - - - A5 -", "D6 - - - - - F6 - - - D6 - C6 - Bb5 -",
            "Bb5 - - - A5 - G5 - - - D5 - G5 - Bb5 -", "A5 - - - - - - - - - - - - - - -"},
           8);
    return s;
}

// Opens with the pad alone, adds plucks at bar 2, then bass, drums and bells at bar 4. The 12 bars
// last 28.8 s at 100 bpm.
Song MenuTrack() {
    Song s;
    s.bpm = 100;
    s.steps = 12 * kBar;
    s.echoSteps = 3;
    s.echoFeedback = 0.45f;
    s.reverbSize = 0.85f;
    s.reverbMix = 0.7f;
    s.peak = 0.7f;
    // Four notes each, unlike the run tracks. In the second and fourth chords the top note already
    // is the lowest an octave up, so digits 3 and 4 play the same pitch there.
    const std::vector<std::vector<int>> chords = {Chord("F3 A3 C4 E4"), Chord("G3 B3 D4 G4"),
                                                  Chord("E3 G3 B3 D4"), Chord("A3 C4 E4 A4")};
    const std::vector<int> roots = {ParseNoteName("F1"), ParseNoteName("G1"), ParseNoteName("E1"),
                                    ParseNoteName("A1")};

    Track& pad = NewTrack(s, Pad, 0.22f, 0.5f);
    Chords(pad, chords, 0, 12);
    Track& pluck = NewTrack(s, Pluck, 0.16f, 0.55f);
    // Length 2 covers the empty step after each digit, so the line is unbroken. Entering at bar 2,
    // it starts on the third chord, with the pad.
    Arp(pluck, chords, "0.1.2.3.4.3.2.1.", 2, 12, 2, 12);
    Track& bass = NewTrack(s, SawBass, 0.35f);
    Bass(bass, roots, "x-------x---o---", 4, 12, 0.8f);
    Track& kick = NewTrack(s, Kick, 0.55f);
    Hits(kick, "x.......x.......", 4, 12);
    Track& hat = NewTrack(s, ClosedHat, 0.14f);
    Hits(hat, "..o...o...o...oo", 4, 12);
    Track& bell = NewTrack(s, Bell, 0.22f, 0.6f);
    // Eight bars from bar 4 reach the song's end at bar 12 and pass through the four chords twice.
    Melody(bell,
           {"A5 - - - C6 - - - E6 - - - D6 - C6 -", "B5 - - - - - - - G5 - - - - - - -",
            "G5 - - - B5 - - - D6 - - - C6 - B5 -", "A5 - - - - - - - E5 - - - - - - -",
            "A5 - - - C6 - - - F6 - - - E6 - C6 -", "D6 - - - - - - - B5 - - - G5 - - -",
            "B5 - - - D6 - - - G6 - - - E6 - D6 -", "C6 - - - - - - - A5 - - - - - - -"},
           4);
    return s;
}

}  // namespace game_sound
