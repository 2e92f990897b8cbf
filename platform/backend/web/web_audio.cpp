// The sound of the browser: a Web Audio output (page/library_spaceshooter.js) that takes the
// mixer's stereo frames through web_audio_fill on the page's thread, in blocks of a few
// hundred to a few thousand frames (an AudioWorklet's queue kept topped up, or a
// ScriptProcessorNode's requests), as the desktop's audio device does on its own thread.
#include <emscripten/emscripten.h>

#include <cstddef>
#include <vector>

#include "platform/audio/mixer.h"

extern "C" EMSCRIPTEN_KEEPALIVE float* web_audio_fill(int frames) {
    static std::vector<float> block;
    if (frames <= 0) return nullptr;
    block.resize(static_cast<size_t>(frames) * 2);
    audio::Mixer::Render(block.data(), static_cast<size_t>(frames));
    return block.data();
}

// The output is there (1) or gone (0); without one the mixer only advances the players.
extern "C" EMSCRIPTEN_KEEPALIVE void web_audio_device(int open) {
    audio::Mixer::SetDeviceOpen(open != 0);
}
