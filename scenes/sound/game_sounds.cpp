#include "scenes/sound/game_sounds.h"

#include <cstdlib>  // defines __GLIBC__ where it applies
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "platform/audio/audio_clip.h"
#include "platform/audio/sequencer.h"
#include "platform/audio/synth.h"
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

    using audio::synth::MakeClip;
    audio::Clips::Add(MakeClip("shot", game_sound::ShotSound()));
    audio::Clips::Add(MakeClip("enemy_shot", game_sound::EnemyShotSound()));
    audio::Clips::Add(MakeClip("hit", game_sound::HitSound()));
    audio::Clips::Add(MakeClip("explosion", game_sound::ExplosionSound()));
    audio::Clips::Add(MakeClip("big_explosion", game_sound::BigExplosionSound()));
    audio::Clips::Add(MakeClip("star", game_sound::StarSound()));
    audio::Clips::Add(MakeClip("gem", game_sound::GemSound()));
    audio::Clips::Add(MakeClip("powerup", game_sound::PowerupSound()));
    audio::Clips::Add(MakeClip("health", game_sound::HealthSound()));
    audio::Clips::Add(MakeClip("click", game_sound::ClickSound()));
    audio::Clips::Add(MakeClip("alarm", game_sound::AlarmSound()));
    audio::Clips::Add(MakeClip("popup", game_sound::PopupSound()));
    audio::Clips::Add(MakeClip("boss_warning", game_sound::BossWarningSound()));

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
