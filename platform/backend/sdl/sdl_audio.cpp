#include "platform/backend/sdl/sdl_audio.h"

#include <SDL.h>

#include "platform/audio/audio_clip.h"
#include "platform/audio/mixer.h"

namespace sdl {

namespace {

void Pull(void*, Uint8* stream, int len) {
    audio::Mixer::Render(reinterpret_cast<float*>(stream),
                         static_cast<size_t>(len) / (2 * sizeof(float)));
}

}  // namespace

bool AudioDevice::Open(std::string* error) {
    if (device_) return true;
    if (!SDL_WasInit(SDL_INIT_AUDIO) && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        if (error) *error = SDL_GetError();
        return false;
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
