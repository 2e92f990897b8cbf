// The software mixer: sums every playing AudioSource of the world and the fire-and-forget
// one-shots into a stereo float buffer. Once per frame the main thread publishes what plays
// (a fixed-size list of voices) through a lock-free triple buffer; the device thread picks
// the newest list up, keeps its own play positions, and ramps volumes so that changes, starts
// and stops never click. Neither side ever waits for the other. Headless runs only advance
// the players' clocks.
#pragma once

#include <cstddef>
#include <cstdint>

namespace engine {
class World;
}

namespace audio {

struct AudioClip;

class Mixer {
public:
    static constexpr int kMaxVoices = 64;
    static constexpr int kMaxOneShots = 40;  // the oldest one-shot gives way beyond this

    // Called once per frame on the main thread: advances players by the frame's real time and
    // publishes what plays for the device. Without a device it only advances.
    static void Frame(engine::World& world, double realSeconds);
    static void PlayOneShot(const AudioClip* clip, float volume);
    // Fills `frames` stereo frames (interleaved) for the device. Device thread.
    static void Render(float* out, size_t frames);
    static void SetDeviceOpen(bool open);
    // Silences what the device plays from the next frame on, whatever the world's volumes (a
    // replay watched faster than it was played, or paused).
    static void SetMuted(bool muted);
    static bool muted();
    static bool deviceOpen();

    // A key no voice has had before (every Play of a player and every one-shot gets one).
    static uint64_t NewVoiceKey();
    // One-shots still sounding (main thread's view) and voices the device mixed last time.
    static int activeOneShots();
    static int deviceVoices();
    // Forgets all one-shots and device voices (tests; a scene change keeps them).
    static void Reset();
};

}  // namespace audio
