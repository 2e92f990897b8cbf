// A run under way packed as it stands (what a hidden browser page keeps, as the page may be
// closed without notice) is a whole recording up to its last frame: it reads, replays with
// every stored hash matching, and the run goes on being recorded to its end.
#include <gtest/gtest.h>

#include <span>
#include <string>
#include <vector>

#include "platform/backend/headless/headless_loop.h"
#include "platform/engine/reflect.h"
#include "platform/recording/recorder.h"
#include "platform/replay/replay.h"
#include "scenes/scenes.h"

namespace {

using Bytes = std::vector<uint8_t>;

TEST(RunSoFar, ARunUnderWayPacksAsAWholeRecordingAndGoesOn) {
    RegisterScenes();
    reflect::ResetSharedFields();
    std::vector<Bytes> finished;
    const int listener = replay::Recorder::Listen(
        [&finished](std::span<const uint8_t> f) { finished.emplace_back(f.begin(), f.end()); });
    Bytes soFar;
    {
        headless::Loop loop;
        loop.driver().RecordRuns(true);
        EXPECT_TRUE(replay::Recorder::PackActiveSoFar().empty());  // the menu is no run
        ASSERT_TRUE(loop.world().LoadSceneNow("SampleScene"));
        for (int i = 0; i < 200; ++i) loop.Frame(1.f / 60);
        soFar = replay::Recorder::PackActiveSoFar();
        for (int i = 0; i < 100; ++i) loop.Frame(1.f / 60);
        ASSERT_TRUE(loop.world().LoadSceneNow("MainMenu"));
        EXPECT_TRUE(replay::Recorder::PackActiveSoFar().empty());  // the run is over
    }
    replay::Recorder::StopListening(listener);
    ASSERT_EQ(finished.size(), 1u);

    replay::Summary partial, whole;
    std::string why;
    ASSERT_TRUE(replay::ReadSummary(soFar, &partial, &why)) << why;
    ASSERT_TRUE(replay::ReadSummary(finished[0], &whole, &why)) << why;
    EXPECT_TRUE(partial.complete);
    EXPECT_EQ(partial.frames, 200u);
    EXPECT_EQ(whole.frames, 300u);
    for (const Bytes* file : {&soFar, &finished[0]}) {
        const replay::Result r = replay::ReplayHeadless(*file);
        EXPECT_EQ(r.outcome, replay::Result::Outcome::Matched) << r.why;
        EXPECT_GT(r.hashesStored, 2u);
        EXPECT_EQ(r.hashesMatched, r.hashesStored);
    }
}

}  // namespace
