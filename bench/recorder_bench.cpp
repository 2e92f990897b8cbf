// What recording and replaying runs cost.
//
//   BM_RecordFrame        the recorder's own work in one frame of a run (the frame's time, a
//                         moving touch, the state hash every 60 frames): its budget is 2 us.
//                         Counter: heap allocations per frame (none once running).
//   BM_ReplayFiveMinutes  a 5-minute run flown by the autopilot at 60 Hz, played again headless
//                         (each iteration is the whole run; its budget is 1 CPU-s). Counters:
//                         frames, the stream's bytes per frame unpacked, the packed file's size
//                         and its bytes per frame.
#include <benchmark/benchmark.h>

#include <span>
#include <sstream>
#include <string>
#include <vector>

#include "platform/backend/headless/headless_loop.h"
#include "platform/engine/reflect.h"
#include "platform/engine/world.h"
#include "platform/recording/recorder.h"
#include "platform/recording/recording.h"
#include "platform/replay/replay.h"
#include "platform/scenario/scenario.h"
#include "scenes/scenes.h"

#include "bench/count_allocations.h"

namespace {

// Restarted well before the stream outgrows the room reserved for it.
constexpr uint32_t kFramesPerRun = 40000;

void BM_RecordFrame(benchmark::State& state) {
    RegisterScenes();
    reflect::ResetSharedFields();
    const int listener = replay::Recorder::Listen([](std::span<const uint8_t>) {});
    headless::Loop loop;
    loop.driver().RecordRuns(true);
    replay::Recorder& recorder = loop.driver().recorder();
    replay::TouchSample touch{true, 1, 540, 400};
    loop.world().LoadSceneNow("SampleScene");
    recorder.FrameBegins(0.016667f, touch);
    recorder.FrameEnded(loop.world());
    size_t allocationsBefore = 0, restarting = 0;  // the runs' restarts are not the recorder's
    int64_t frames = 0;
    for (auto _ : state) {
        if (recorder.frames() >= kFramesPerRun || !recorder.recording()) {
            state.PauseTiming();
            const size_t before = allocations;
            loop.world().LoadSceneNow("SampleScene");
            recorder.FrameBegins(0.016667f, touch);  // a run's first frame notes where it began
            recorder.FrameEnded(loop.world());
            if (frames >= 100) restarting += allocations - before;
            state.ResumeTiming();
        }
        if (frames == 100) allocationsBefore = allocations;  // running by now
        touch.x = 300.f + static_cast<float>(frames % 480);
        recorder.FrameBegins(0.016667f, touch);
        recorder.FrameEnded(loop.world());
        ++frames;
    }
    state.counters["allocs/frame"] =
        frames > 100 ? static_cast<double>(allocations - allocationsBefore - restarting) /
                           static_cast<double>(frames - 100)
                     : 0;
    loop.world().UnloadScene();
    replay::Recorder::StopListening(listener);
}
BENCHMARK(BM_RecordFrame);

std::vector<uint8_t> FiveMinuteRun() {
    RegisterScenes();
    reflect::ResetSharedFields();
    std::vector<uint8_t> file;
    const int listener = replay::Recorder::Listen(
        [&file](std::span<const uint8_t> f) { file.assign(f.begin(), f.end()); });
    std::ostringstream out, err;
    scenario::Options options;
    options.out = &out;
    options.err = &err;
    scenario::RunText("seed 11\nload SampleScene\nset Autopilot.enabled true\nwait 300\n",
                      "five.scn", options);
    replay::Recorder::StopListening(listener);
    return file;
}

void BM_ReplayFiveMinutes(benchmark::State& state) {
    const std::vector<uint8_t> file = FiveMinuteRun();
    replay::Summary summary;
    std::string why;
    if (!replay::ReadSummary(file, &summary, &why)) {
        state.SkipWithError(why.c_str());
        return;
    }
    replay::Result r;
    for (auto _ : state) r = replay::ReplayHeadless(file);
    if (r.outcome != replay::Result::Outcome::Matched) state.SkipWithError(r.why.c_str());
    replay::Recording rec;
    replay::UnpackAnyVersion(file, &rec, &why);
    state.counters["frames"] = summary.frames;
    state.counters["stream_bytes/frame"] =
        static_cast<double>(rec.stream.size()) / static_cast<double>(summary.frames);
    state.counters["packed_bytes"] = static_cast<double>(file.size());
    state.counters["packed_bytes/frame"] =
        static_cast<double>(file.size()) / static_cast<double>(summary.frames);
}
BENCHMARK(BM_ReplayFiveMinutes)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
