// The software mixer: sums every playing AudioSource of the world and the fire-and-forget
// one-shots into a stereo float buffer. The SDL backend pulls from it on its audio thread
// through a small lock-free snapshot; headless runs only advance the players' clocks.
#pragma once

#include <cstddef>

namespace engine {
class World;
}

namespace audio {

struct AudioClip;

class Mixer {
public:
    // Called once per frame on the main thread: advances players by the frame's real time and
    // publishes what plays for the device. Without a device it only advances.
    static void Frame(engine::World& world, double realSeconds);
    static void PlayOneShot(const AudioClip* clip, float volume);
    // Fills `frames` stereo frames (interleaved) for the device. Device thread.
    static void Render(float* out, size_t frames);
    static void SetDeviceOpen(bool open);
};

}  // namespace audio
