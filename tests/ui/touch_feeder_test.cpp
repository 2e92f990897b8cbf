/*
 * Checks how pointer events and steering keys become the phases of a touch in the shared Input.
 * Events wait in the feeder until BeginFrame applies them, and EndFrame closes the frame, so a
 * gesture is followed by calling Frame() once for each phase. Input's touches are static state,
 * hence the clearing before and after each test.
 */
#include "platform/input/touch_feeder.h"

#include <gtest/gtest.h>

namespace {

using input::Input;
using input::TouchFeeder;
using input::TouchPhase;

class FeederTest : public ::testing::Test {
protected:
    void SetUp() override { Input::ClearTouch(); }
    void TearDown() override { Input::ClearTouch(); }
    // One frame: the feeder's events applied, then the frame's end.
    TouchPhase Frame() {
        feeder.BeginFrame();
        // Canceled stands for no touch here. Phase and count are read before EndFrame, so they
        // show what game code would see during the frame.
        TouchPhase p = Input::touchCount() ? Input::GetTouch(0).phase : TouchPhase::Canceled;
        seen = Input::touchCount();
        TouchFeeder::EndFrame();
        return p;
    }
    TouchFeeder feeder;
    int seen = 0;
};

TEST_F(FeederTest, AClickShorterThanAFrameStillBeginsAndEnds) {
    feeder.Press({10, 20});
    feeder.Move({12, 22});
    feeder.Release({12, 22});
    EXPECT_EQ(Frame(), TouchPhase::Began);
    EXPECT_EQ(Frame(), TouchPhase::Ended);
    Frame();
    EXPECT_EQ(seen, 0);  // lifted after its last frame
}

TEST_F(FeederTest, MovesBetweenFramesMergeAndRestingTouchesStayStationary) {
    feeder.Press({0, 0});
    Frame();
    feeder.Move({5, 5});
    feeder.Move({9, 7});
    EXPECT_EQ(Frame(), TouchPhase::Moved);
    EXPECT_EQ(Input::GetTouch(0).position, (engine::Vec2{9, 7}));
    EXPECT_EQ(Frame(), TouchPhase::Stationary);
}

TEST_F(FeederTest, KeysDragATouchFromTheMiddleAndLiftItWhenReleased) {
    // The first Steer only sets the touch down, at the middle of the 200 x 400 screen; movement
    // starts with the second.
    feeder.Steer({1, 0}, 0.1f, 200, 400);
    EXPECT_EQ(Frame(), TouchPhase::Began);
    EXPECT_EQ(Input::GetTouch(0).position, (engine::Vec2{100, 200}));
    feeder.Steer({1, 0}, 0.1f, 200, 400);
    EXPECT_EQ(Frame(), TouchPhase::Moved);
    // The speed is in screen widths a second: 0.1 s on a width of 200 moves the touch by 20 times
    // steerSpeed.
    EXPECT_NEAR(Input::GetTouch(0).position.x, 100 + feeder.steerSpeed * 200 * 0.1f, 1e-3f);
    feeder.Steer({0, 0}, 0.1f, 200, 400);
    EXPECT_EQ(Frame(), TouchPhase::Ended);
}

TEST_F(FeederTest, ARealTouchTakesOverFromTheKeys) {
    feeder.Steer({0, 1}, 0.1f, 200, 400);
    Frame();
    feeder.Press({30, 40});
    EXPECT_EQ(Frame(), TouchPhase::Ended);  // the key drag ends first
    EXPECT_EQ(Frame(), TouchPhase::Began);
    EXPECT_EQ(Input::GetTouch(0).position, (engine::Vec2{30, 40}));
    feeder.Steer({0, 1}, 0.1f, 200, 400);  // ignored while the finger is down
    EXPECT_EQ(Frame(), TouchPhase::Stationary);
}

}  // namespace
