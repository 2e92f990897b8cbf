// The replay view: each recorded frame at its own time at 1x, twice or four times as many at
// 2x and 4x, none while paused; only the last frame of a batch drawn; a stall in the
// recording not waited out in full; and its controls where they are drawn.
#include "platform/replay_view/replay_view.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/backend/frame_driver.h"
#include "platform/engine/world.h"
#include "platform/replay_view/replay_controls.h"

namespace {

using replay_view::Control;
using replay_view::ReplayControls;
using replay_view::ReplayView;

// A recording of the given frame times that only counts what is asked of it.
class CountingPlayer final : public replay::Player {
public:
    explicit CountingPlayer(std::vector<float> times) : times_(std::move(times)) {}
    bool Step(const backend::Presentation* present) override {
        if (frame_ >= times_.size()) return false;
        drawn.push_back(present != nullptr);
        ++frame_;
        return frame_ < times_.size();
    }
    uint32_t frame() const override { return frame_; }
    uint32_t frames() const override { return static_cast<uint32_t>(times_.size()); }
    float FrameSeconds(uint32_t i) const override { return times_[i]; }
    backend::FrameDriver& driver() override { return driver_; }
    bool matching() const override { return matchingNow; }

    std::vector<bool> drawn;  // per frame run: was it drawn
    bool matchingNow = true;

private:
    std::vector<float> times_;
    uint32_t frame_ = 0;
    engine::World world_;
    backend::FrameDriver driver_{world_};
};

struct Watching {
    explicit Watching(std::vector<float> times, int speed = 1) {
        auto p = std::make_unique<CountingPlayer>(std::move(times));
        player = p.get();
        view = std::make_unique<ReplayView>(std::move(p), speed);
    }
    CountingPlayer* player;
    std::unique_ptr<ReplayView> view;
    backend::Presentation present;
};

constexpr float kFrame = 1.f / 60;

TEST(ReplayView, FramesRunAtTheirRecordedTimeTimesTheSpeed) {
    struct Case {
        int speed;
        double watched;  // seconds of watching after the first frame
        uint32_t frames;
    };
    const Case cases[] = {{1, 1.0, 61}, {2, 1.0, 121}, {4, 1.0, 241}, {1, 0.5, 31}, {4, 0.25, 61}};
    for (const Case& c : cases) {
        Watching w(std::vector<float>(1000, kFrame), c.speed);
        w.view->Advance(0, &w.present);  // the first frame at once: a picture from the start
        EXPECT_EQ(w.view->frame(), 1u);
        // Watched in display frames of a 60 Hz screen.
        for (int i = 0; i < static_cast<int>(c.watched * 60 + 0.5); ++i)
            w.view->Advance(1.0 / 60, &w.present);
        EXPECT_NEAR(w.view->frame(), c.frames, 1) << c.speed << "x for " << c.watched << " s";
        EXPECT_NEAR(w.view->playedSeconds(), (w.view->frame()) * kFrame, 1e-3);
    }
}

TEST(ReplayView, OnlyTheLastFrameOfABatchIsDrawnAndAPauseStopsTheFrames) {
    Watching w(std::vector<float>(100, kFrame), 4);
    w.view->Advance(0, &w.present);
    w.view->Advance(1.0 / 60, &w.present);
    ASSERT_EQ(w.player->drawn, (std::vector<bool>{true, false, false, false, true}));

    w.view->TogglePause();
    EXPECT_FALSE(w.view->audible());
    for (int i = 0; i < 30; ++i) w.view->Advance(1.0 / 60, &w.present);
    EXPECT_EQ(w.view->frame(), 5u);
    w.view->TogglePause();
    w.view->SetSpeed(1);
    EXPECT_TRUE(w.view->audible());
    w.view->Advance(1.0 / 60, &w.present);
    EXPECT_EQ(w.view->frame(), 6u) << "no frames owed for the pause";
    w.view->SetSpeed(3);  // not a speed of the view
    EXPECT_EQ(w.view->speed(), 1);
}

TEST(ReplayView, AStallInTheRecordingIsNotWaitedOutAndFallingBehindIsNotCaughtUp) {
    // Frame 2 took five seconds when it was played (the game saw a third of a second of it).
    Watching w({kFrame, kFrame, 5.f, kFrame, kFrame});
    w.view->Advance(0, &w.present);
    w.view->Advance(kFrame, &w.present);
    EXPECT_EQ(w.view->frame(), 2u);
    w.view->Advance(0.34, &w.present);
    EXPECT_EQ(w.view->frame(), 3u);

    // Ten seconds without a picture (the window dragged, say): 16 frames, then on as before.
    Watching slow(std::vector<float>(2000, kFrame));
    slow.view->Advance(0, &slow.present);
    slow.view->Advance(10, &slow.present);
    EXPECT_EQ(slow.view->frame(), 17u);
    slow.view->Advance(kFrame, &slow.present);
    EXPECT_EQ(slow.view->frame(), 18u);
}

TEST(ReplayView, TheEndIsReachedOnceAndNothingRunsAfterIt) {
    Watching w(std::vector<float>(10, kFrame), 4);
    for (int i = 0; i < 20; ++i) w.view->Advance(1.0 / 60, &w.present);
    EXPECT_TRUE(w.view->ended());
    EXPECT_EQ(w.player->drawn.size(), 10u);
    EXPECT_DOUBLE_EQ(w.view->progress(), 1.0);
    EXPECT_FALSE(w.view->audible());
    EXPECT_FALSE(w.view->leaving()) << "the view waits for the way out";
}

TEST(ReplayControls, EachControlIsFoundWhereItIsDrawnAndDoesWhatItSays) {
    Watching w(std::vector<float>(100, kFrame));
    w.view->Advance(0, &w.present);
    render::DrawList list;
    list.width = 607;
    list.height = 1080;
    ReplayControls controls;
    controls.Draw(list, nullptr, *w.view, "EXIT", "EXIT");
    auto centre = [&](Control c) {
        for (const auto& p : controls.places())
            if (p.control == c) return std::pair{(p.x0 + p.x1) / 2, (p.y0 + p.y1) / 2};
        ADD_FAILURE() << "no place for control " << static_cast<int>(c);
        return std::pair{-1.f, -1.f};
    };
    for (Control c :
         {Control::Pause, Control::Speed1, Control::Speed2, Control::Speed4, Control::Leave}) {
        auto [x, y] = centre(c);
        EXPECT_EQ(controls.At(x, y), c);
        EXPECT_GT(y, 1080 * 0.85f) << "the controls keep to the bottom, off the run's own";
    }
    EXPECT_EQ(controls.At(300, 500), Control::None) << "the middle of the picture is the run's";

    auto press = [&](Control c) {
        auto [x, y] = centre(c);
        ReplayControls::Press(controls.At(x, y), *w.view);
    };
    press(Control::Speed4);
    EXPECT_EQ(w.view->speed(), 4);
    press(Control::Speed2);
    EXPECT_EQ(w.view->speed(), 2);
    press(Control::Pause);
    EXPECT_TRUE(w.view->paused());
    press(Control::Pause);
    EXPECT_FALSE(w.view->paused());
    press(Control::Leave);
    EXPECT_TRUE(w.view->leaving());
}

TEST(ReplayControls, TheEndOffersTheWayOutInTheMiddleOfThePicture) {
    Watching w(std::vector<float>(3, kFrame));
    for (int i = 0; i < 5; ++i) w.view->Advance(1.0 / 60, &w.present);
    ASSERT_TRUE(w.view->ended());
    render::DrawList list;
    list.width = 607;
    list.height = 1080;
    ReplayControls controls;
    controls.Draw(list, nullptr, *w.view, "BACK", "BACK TO MENU");
    EXPECT_EQ(controls.At(303, 540 + 1080 * 0.1f * 0.3f), Control::Leave);
}

TEST(ReplayControls, Clock) {
    const std::pair<double, const char*> cases[] = {
        {0, "0:00"}, {9.99, "0:09"}, {65, "1:05"}, {600, "10:00"}, {-3, "0:00"}};
    for (auto [seconds, text] : cases) EXPECT_EQ(ReplayControls::Clock(seconds), text) << seconds;
}

}  // namespace
