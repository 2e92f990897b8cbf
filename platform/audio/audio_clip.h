// A sound: mono samples, float or 16-bit, at the mixer's rate unless the clip says otherwise.
// Clips are made in code and kept by name in the clip library: effects at start-up, long music
// the first time it plays, in the background.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace audio {

constexpr int kSampleRate = 44100;

struct AudioClip {
    std::string name;
    std::vector<float> samples;    // mono, -1..1
    std::vector<int16_t> pcm16;    // or these (used when `samples` is empty): half the memory
    int sampleRate = kSampleRate;  // long music may be kept at a lower rate to save memory
    // Made in the background when first played: no samples yet, and players wait at its start.
    bool pending = false;

    size_t frames() const { return samples.empty() ? pcm16.size() : samples.size(); }
    float length() const {
        return sampleRate > 0 ? static_cast<float>(frames()) / static_cast<float>(sampleRate) : 0.f;
    }
};

// 16-bit samples of float ones (clipped to -1..1).
std::vector<int16_t> ToPcm16(const std::vector<float>& samples);

// The clip library. A clip that is asked for but was never made reads as null, which players
// treat as silence.
class Clips {
public:
    static const AudioClip* Get(std::string_view name);
    static const AudioClip* Add(AudioClip clip);  // replaces a clip of the same name
    // A clip whose samples `make` returns, on a background thread, once something plays it
    // (one clip at a time). `make` must not use the library. Replaces a clip of the same name.
    static const AudioClip* AddDeferred(std::string name, int sampleRate,
                                        std::function<std::vector<int16_t>()> make);
    // Starts making a deferred clip; nothing for clips that are made or being made.
    static void Request(const AudioClip* clip);
    // Main thread, once a frame (the mixer does it): clips made since are put in place.
    static void CollectMade();
    // Makes the clip now if it is still pending and waits until it is in place (tests, tools).
    static void Finish(const AudioClip* clip);
};

}  // namespace audio
