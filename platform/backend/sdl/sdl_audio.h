// The SDL audio device: 44.1 kHz stereo float, pulling from the mixer on SDL's audio thread.
#pragma once

#include <cstdint>
#include <string>

namespace sdl {

class AudioDevice {
public:
    ~AudioDevice() { Close(); }
    // False (and why) when there is no usable device; the game then runs silent.
    bool Open(std::string* error);
    void Close();
    bool open() const { return device_ != 0; }

private:
    uint32_t device_ = 0;
};

}  // namespace sdl
