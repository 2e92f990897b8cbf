#include "platform/audio/sequencer.h"

#include <cmath>
#include <map>
#include <tuple>

#include "platform/audio/synth.h"

namespace audio::synth {

int ParseNoteName(std::string_view s) {
    if (s.size() < 2) return -1;
    static const int base[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    char letter = s[0];
    if (letter >= 'a' && letter <= 'g') letter = static_cast<char>(letter - 'a' + 'A');
    if (letter < 'A' || letter > 'G') return -1;
    int note = base[letter - 'A'];
    size_t i = 1;
    if (s[i] == '#') {
        ++note;
        ++i;
    } else if (s[i] == 'b') {
        --note;
        ++i;
    }
    if (i >= s.size()) return -1;
    bool negative = s[i] == '-';
    if (negative) ++i;
    if (i >= s.size()) return -1;
    int octave = 0;
    for (; i < s.size(); ++i) {
        if (s[i] < '0' || s[i] > '9') return -1;
        octave = octave * 10 + (s[i] - '0');
    }
    if (negative) octave = -octave;
    return note + (octave + 1) * 12;
}

void AddPattern(Track& track, std::string_view pattern, int startStep, int transpose,
                float velocity) {
    int step = startStep;
    std::vector<size_t> held;  // indices of the notes the last token started
    size_t i = 0;
    while (i < pattern.size()) {
        while (i < pattern.size() && pattern[i] == ' ') ++i;
        if (i >= pattern.size()) break;
        size_t j = i;
        while (j < pattern.size() && pattern[j] != ' ') ++j;
        std::string_view token = pattern.substr(i, j - i);
        i = j;
        if (token == "-") {
            for (size_t h : held) ++track.notes[h].length;
        } else if (token == ".") {
            held.clear();
        } else {
            held.clear();
            size_t k = 0;
            while (k <= token.size()) {
                size_t plus = token.find('+', k);
                if (plus == std::string_view::npos) plus = token.size();
                int n = ParseNoteName(token.substr(k, plus - k));
                if (n >= 0) {
                    track.notes.push_back({step, 1, n + transpose, velocity});
                    held.push_back(track.notes.size() - 1);
                }
                k = plus + 1;
            }
        }
        ++step;
    }
}

void AddHits(Track& track, std::string_view pattern, int startStep, int pitch) {
    int step = startStep;
    for (char c : pattern) {
        if (c == ' ') continue;
        if (c == 'x') track.notes.push_back({step, 1, pitch, 1.f});
        if (c == 'o') track.notes.push_back({step, 1, pitch, 0.6f});
        ++step;
    }
}

namespace {

// Adds every note of the tracks, each at its track's gain times `share` of it (tracks whose
// share is 0 are skipped). Repeated notes are rendered once per track.
void AddNotes(const Song& song, std::vector<float>& out, float (*share)(const Track&)) {
    const float sps = song.secondsPerStep();
    for (const Track& track : song.tracks) {
        const float gain = track.gain * share(track);
        if (!track.instrument || gain == 0) continue;
        std::map<std::tuple<int, int, int>, std::vector<float>> cache;
        for (const Note& n : track.notes) {
            const int length = track.ignoresLength ? 1 : n.length;
            auto key = std::make_tuple(n.pitch, length, static_cast<int>(n.velocity * 100));
            auto it = cache.find(key);
            if (it == cache.end())
                it = cache
                         .emplace(key,
                                  track.instrument(MidiToHz(static_cast<float>(n.pitch)),
                                                   sps * static_cast<float>(n.length), n.velocity))
                         .first;
            MixInto(out, Samples(sps * static_cast<float>(n.step)), it->second, gain, true);
        }
    }
}

}  // namespace

std::vector<float> RenderSong(const Song& song) {
    // One buffer of the whole loop (megabytes): first the signal sent to the echo and reverb,
    // which is replaced by what they give back, then the notes themselves on top (rendered a
    // second time: cheaper than a second buffer).
    const float sps = song.secondsPerStep();
    const size_t total = Samples(song.seconds());
    std::vector<float> mix(total, 0.f);
    if (total == 0) return mix;
    AddNotes(song, mix, [](const Track& t) { return t.send; });
    // Echo and reverb run on past the end, so the tail wraps round.
    Delay echo(sps * song.echoSteps, song.echoFeedback, 1.f);
    Reverb room(song.reverbSize, 0.45f);
    const size_t tail = Samples(2.5f);
    for (size_t i = 0; i < total + tail; ++i) {
        float x = i < total ? mix[i] : 0.f;
        float wet = echo.Process(x) - x * 0.5f;
        wet += room.Process(wet) * song.reverbMix;
        if (i < total)
            mix[i] = wet * 0.6f;
        else
            mix[i % total] += wet * 0.6f;
    }
    AddNotes(song, mix, [](const Track&) { return 1.f; });
    Normalize(mix, song.peak);
    return mix;
}

}  // namespace audio::synth
