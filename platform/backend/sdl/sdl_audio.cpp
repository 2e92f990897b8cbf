#include "platform/backend/sdl/sdl_audio.h"

#include <SDL.h>

#include <fstream>
#include <string>
#include <string_view>

#include "platform/audio/audio_clip.h"
#include "platform/audio/mixer.h"

namespace sdl {

namespace {

void Pull(void*, Uint8* stream, int len) {
    audio::Mixer::Render(reinterpret_cast<float*>(stream),
                         static_cast<size_t>(len) / (2 * sizeof(float)));
}

// Whether the kernel's sound layer (ALSA) lists a sound card.
bool HasSoundCard() {
    std::ifstream cards("/proc/asound/cards");
    std::string line;
    while (std::getline(cards, line)) {
        const size_t first = line.find_first_not_of(' ');
        if (first != std::string::npos && line[first] >= '0' && line[first] <= '9') return true;
    }
    return false;
}

// SDL's audio drivers in its own order, less those that reach the hardware only through ALSA
// (alsa, sndio) when there is no sound card: ALSA would print its whole search for one (ten
// lines on the terminal) before failing. Sound servers (PulseAudio, PipeWire) are still tried.
// Empty when every driver may be tried.
std::string QuietDriverList() {
    if (HasSoundCard()) return {};
    std::string list;
    for (int i = 0; i < SDL_GetNumAudioDrivers(); ++i) {
        const std::string_view name = SDL_GetAudioDriver(i);
        // disk and dummy are never chosen unless asked for by name.
        if (name == "alsa" || name == "sndio" || name == "disk" || name == "dummy") continue;
        if (!list.empty()) list += ',';
        list += name;
    }
    return list.empty() ? "none" : list;
}

}  // namespace

bool AudioDevice::Open(std::string* error) {
    if (device_) return true;
    if (!SDL_WasInit(SDL_INIT_AUDIO)) {
        // A hint, so that an SDL_AUDIODRIVER the player set still wins.
        const std::string drivers = QuietDriverList();
        if (!drivers.empty()) SDL_SetHint(SDL_HINT_AUDIODRIVER, drivers.c_str());
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            if (error)
                *error = drivers.empty() ? SDL_GetError()
                                         : "no sound card, and no sound server answered";
            return false;
        }
    }
    SDL_AudioSpec want{}, have{};
    want.freq = audio::kSampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 512;  // about 12 ms: effects answer at once
    want.callback = Pull;
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (!device_) {
        if (error) *error = SDL_GetError();
        return false;
    }
    audio::Mixer::SetDeviceOpen(true);
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

void AudioDevice::Close() {
    if (!device_) return;
    SDL_CloseAudioDevice(device_);
    device_ = 0;
    audio::Mixer::SetDeviceOpen(false);
}

}  // namespace sdl
