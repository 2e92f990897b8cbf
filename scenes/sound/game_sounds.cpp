#include "scenes/sound/game_sounds.h"

#include <thread>
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/audio/sequencer.h"
#include "platform/audio/synth.h"
#include "scenes/sound/effects.h"
#include "scenes/sound/music.h"

namespace {
constexpr int kMusicRate = 32000;

#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
// The browser build has no threads: each track is made at once, one after another.
struct Worker {
    template <class Job>
    explicit Worker(Job&& job) {
        job();
    }
    void join() {}
};
#else
using Worker = std::thread;
#endif
}  // namespace

void SynthesizeGameSounds() {
    static bool done = false;
    if (done) return;
    done = true;
#if defined(__GLIBC__)
    // Large buffers come and go below; a fixed threshold keeps them in their own mappings,
    // so their memory goes back to the system instead of staying in the allocator's arenas.
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
#endif

    // The music takes the longest: four tracks on their own threads while the effects are
    // made here. Each thread only fills its own buffer; the library is written afterwards.
    using audio::synth::RenderSong;
    std::vector<float> run1, run2, run3, menu;
    // Music is kept at 32 kHz: a third less memory, and still bright.
    auto render = [](audio::synth::Song song) {
        return audio::synth::ResampleLoop(RenderSong(song), kMusicRate);
    };
    Worker t1([&] { run1 = render(game_sound::RunTrack1()); });
    Worker t2([&] { run2 = render(game_sound::RunTrack2()); });
    Worker t3([&] { run3 = render(game_sound::RunTrack3()); });
    Worker t4([&] { menu = render(game_sound::MenuTrack()); });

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

    t1.join();
    t2.join();
    t3.join();
    t4.join();
    auto music = [](const char* name, std::vector<float> samples) {
        audio::AudioClip clip = MakeClip(name, std::move(samples));
        clip.sampleRate = kMusicRate;
        audio::Clips::Add(std::move(clip));
    };
    music("music_run1", std::move(run1));
    music("music_run2", std::move(run2));
    music("music_run3", std::move(run3));
    music("music_menu", std::move(menu));
}
