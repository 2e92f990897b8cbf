/*
 * Turns short text patterns into notes appended to a track, which the song renderer reads later.
 * Steps are counted from startStep, and notes already in the track are left alone, so several
 * calls can layer parts on one track. Malformed text raises no error: a name that does not parse
 * adds no note, but its token still takes up a step.
 */
#include "platform/audio/sequencer.h"

#include <cmath>

namespace audio::synth {

int ParseNoteName(std::string_view s) {
    if (s.size() < 2) return -1;
    static const int base[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    char letter = s[0];
    if (letter >= 'a' && letter <= 'g') letter = static_cast<char>(letter - 'a' + 'A');
    if (letter < 'A' || letter > 'G') return -1;
    int note = base[letter - 'A'];
    size_t i = 1;
    // An accidental may cross the octave: "Cb4" gives 0 - 1 + 60 = 59, the same as "B3".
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
    // Indices, not pointers, as push_back may move the notes.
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
            // "C4 - E4" from step 0 makes C4 two steps long and puts E4 at step 2. After a rest
            // nothing is held, so "-" only passes a step.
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
    // Blanks take no step: "x. o" from step 4 hits at 4 and 6.
    for (char c : pattern) {
        if (c == ' ') continue;
        if (c == 'x') track.notes.push_back({step, 1, pitch, 1.f});
        if (c == 'o') track.notes.push_back({step, 1, pitch, 0.6f});
        ++step;
    }
}

}  // namespace audio::synth
