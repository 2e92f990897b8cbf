// A run plays out the same from the same seed: its state hash after the autopilot has flown a
// while is the same run after run, whether the frames are drawn or not and however much the
// looks draw from their own generator; and a frame's time reaches the game in whole
// microseconds.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <sstream>
#include <string>

#include "platform/backend/frame_driver.h"
#include "platform/backend/headless/headless_loop.h"
#include "platform/engine/random.h"
#include "platform/engine/reflect.h"
#include "platform/scenario/scenario.h"
#include "scenes/scenes.h"

namespace {

// Draws every frame into a draw list, as a window does, and lets the looks draw a different
// number of times each frame.
class DrawingWindow final : public headless::Window {
public:
    void RunFrame(backend::FrameDriver& driver, float realSeconds) override {
        for (int i = 0; i < frames_ % 7; ++i) engine::Random::Looks().Next();
        ++frames_;
        backend::Presentation present{1080, 1920};
        driver.Frame(realSeconds, &present);
    }
    bool Screenshot(const std::string&, std::string* why) override {
        *why = "no pictures here";
        return false;
    }

private:
    int frames_ = 0;
};

std::string FlownHash(int seed, headless::Window* window = nullptr) {
    RegisterScenes();
    reflect::ResetSharedFields();
    std::ostringstream out, err;
    scenario::Options options;
    options.out = &out;
    options.err = &err;
    options.window = window;
    const std::string text = "seed " + std::to_string(seed) +
                             "\n"
                             "load SampleScene\n"
                             "set Autopilot.enabled true\n"
                             "wait 20\n"
                             "print hash\n";
    EXPECT_EQ(scenario::RunText(text, "flown.scn", options), scenario::kPassed) << err.str();
    std::string printed = out.str();
    auto at = printed.find("hash = ");
    EXPECT_NE(at, std::string::npos) << printed;
    if (at == std::string::npos) return {};
    return printed.substr(at, printed.find('\n', at) - at);
}

TEST(RunDeterminism, TheSameSeedFliesTheSameRunDrawnOrNot) {
    const std::string first = FlownHash(27);
    EXPECT_EQ(FlownHash(27), first);
    DrawingWindow window;
    EXPECT_EQ(FlownHash(27, &window), first);
    EXPECT_NE(FlownHash(28), first);  // the seed does reach the run
}

TEST(RunDeterminism, FrameTimesReachTheGameInWholeMicroseconds) {
    struct Case {
        float real, seen;
    } cases[] = {
        {0.0166667f, 0.016667f},
        {0.0166664f, 0.016666f},
        {0.5f, 0.5f},  // before the cap of a frame's game time, not after it
        {0.f, 0.f},
        {-0.01f, 0.f},
        {std::numeric_limits<float>::quiet_NaN(), 0.f},
        {std::numeric_limits<float>::infinity(), 3600.f},
    };
    for (const Case& c : cases)
        EXPECT_EQ(backend::FrameDriver::QuantiseFrameSeconds(c.real), c.seen) << c.real;
}

}  // namespace
