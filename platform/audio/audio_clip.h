// A sound: mono float samples, at the mixer's rate unless the clip says otherwise. Clips are made
// in code (synthesized at start-up) and kept by name in the clip library.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace audio {

constexpr int kSampleRate = 44100;

struct AudioClip {
    std::string name;
    std::vector<float> samples;    // mono, -1..1
    int sampleRate = kSampleRate;  // long music may be kept at a lower rate to save memory
    float length() const {
        return sampleRate > 0 ? static_cast<float>(samples.size()) / static_cast<float>(sampleRate)
                              : 0.f;
    }
};

// The clip library. A clip that is asked for but was never made reads as null, which players
// treat as silence.
class Clips {
public:
    static const AudioClip* Get(std::string_view name);
    static const AudioClip* Add(AudioClip clip);  // replaces a clip of the same name
};

}  // namespace audio
