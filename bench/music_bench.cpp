// Making the game's music: one track, from its notes to the 16-bit loop the game keeps. A
// track is made in the background when it first plays, and plays once it is made, so this is
// also how late its music starts.
#include <benchmark/benchmark.h>

#include "platform/audio/sequencer.h"
#include "scenes/sound/music.h"

namespace {

constexpr int kMusicRate = 32000;  // as the game keeps its music

void BM_MakeMusicTrack(benchmark::State& state) {
    audio::synth::Song (*const songs[])() = {game_sound::RunTrack1, game_sound::RunTrack2,
                                             game_sound::RunTrack3, game_sound::MenuTrack};
    const audio::synth::Song song = songs[state.range(0)]();
    size_t samples = 0;
    for (auto _ : state) {
        auto pcm = audio::synth::RenderSongPcm16(song, kMusicRate);
        samples = pcm.size();
        benchmark::DoNotOptimize(pcm.data());
    }
    state.counters["seconds_of_music"] = static_cast<double>(samples) / kMusicRate;
}
BENCHMARK(BM_MakeMusicTrack)
    ->ArgName("track")
    ->DenseRange(0, 3)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(0.5);

}  // namespace

BENCHMARK_MAIN();
