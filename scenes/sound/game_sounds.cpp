#include "scenes/sound/game_sounds.h"

#include <cstdlib>  // defines __GLIBC__ where it applies
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "platform/audio/audio_clip.h"
#include "platform/audio/sequencer.h"
#include "scenes/sound/effects.h"
#include "scenes/sound/music.h"

namespace {
constexpr int kMusicRate = 32000;
}

void SynthesizeGameSounds() {
    static bool done = false;
    if (done) return;
    done = true;
#if defined(__GLIBC__)
    // Large buffers come and go below; a fixed threshold keeps them in their own mappings,
    // so their memory goes back to the system instead of staying in the allocator's arenas.
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
#endif

    // Effects are kept as 16-bit samples: half the memory of floats, and the mixer reads them
    // back to within a 16-bit step.
    for (const game_sound::Effect& e : game_sound::Effects()) {
        audio::AudioClip clip;
        clip.name = e.name;
        clip.pcm16 = audio::ToPcm16(e.make());
        audio::Clips::Add(std::move(clip));
    }

    // Music is made when a track first plays, in the background, one track at a time; it is
    // kept as 16-bit samples at 32 kHz (a sixth of the memory of 44.1 kHz floats) and stays
    // bright enough.
    auto music = [](const char* name, audio::synth::Song (*song)()) {
        audio::Clips::AddDeferred(name, kMusicRate, [song] {
            std::vector<int16_t> pcm = audio::synth::RenderSongPcm16(song(), kMusicRate);
#if defined(__GLIBC__)
            // The notes kept while mixing are small allocations: give their pages back.
            malloc_trim(0);
#endif
            return pcm;
        });
    };
    music("music_run1", game_sound::RunTrack1);
    music("music_run2", game_sound::RunTrack2);
    music("music_run3", game_sound::RunTrack3);
    music("music_menu", game_sound::MenuTrack);
}
