#include "scenes/sound/game_sounds.h"

#include <thread>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/audio/sequencer.h"
#include "platform/audio/synth.h"
#include "scenes/sound/effects.h"
#include "scenes/sound/music.h"

void SynthesizeGameSounds() {
    static bool done = false;
    if (done) return;
    done = true;

    // The music takes the longest: four tracks on their own threads while the effects are
    // made here. Each thread only fills its own buffer; the library is written afterwards.
    using audio::synth::RenderSong;
    std::vector<float> run1, run2, run3, menu;
    std::thread t1([&] { run1 = RenderSong(game_sound::RunTrack1()); });
    std::thread t2([&] { run2 = RenderSong(game_sound::RunTrack2()); });
    std::thread t3([&] { run3 = RenderSong(game_sound::RunTrack3()); });
    std::thread t4([&] { menu = RenderSong(game_sound::MenuTrack()); });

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
    audio::Clips::Add(MakeClip("music_run1", std::move(run1)));
    audio::Clips::Add(MakeClip("music_run2", std::move(run2)));
    audio::Clips::Add(MakeClip("music_run3", std::move(run3)));
    audio::Clips::Add(MakeClip("music_menu", std::move(menu)));
}
