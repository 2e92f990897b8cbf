// The backdrop's loop and leapfrog and the two spinners.
#include "fight/background.h"
#include "fight/icon_rotation.h"
#include "fight/rotate.h"
#include "fight/scroll_bg.h"
#include "platform/render/camera.h"
#include "platform/render/sprite_renderer.h"
#include "tests/game/fight_test_world.h"

namespace {

TEST(ScrollBgLoop, WrapsIntoThirtyUnitsBothWays) {
    struct Case {
        double time;
        float speed, offset;
    };
    // Negative speeds must wrap upward: 1 s at -5 is -5, which reads as 25, and 3 s at -2 is -6,
    // which reads as 24.
    for (const Case& c : {Case{0, 5, 0}, Case{3, 5, 15}, Case{6, 5, 0}, Case{12, 5, 0},
                          Case{7.5, 5, 7.5f}, Case{1, -5, 25}, Case{6, -5, 0}, Case{3, -2, 24}})
        EXPECT_NEAR(ScrollBg::Offset(c.time, c.speed), c.offset, 1e-3)
            << c.time << " s at " << c.speed;
    // Minus 5e-9 plus 30 is too close to 30 for a float to tell apart, so a plain wrap would
    // return the excluded end of the range.
    EXPECT_LT(ScrollBg::Offset(1e-9, -5), ScrollBg::kLoopLength);  // rounds to the start
    for (double t = 0; t < 20; t += 0.37)
        for (float speed : {5.f, -1.1f, -2.4f}) {
            float o = ScrollBg::Offset(t, speed);
            EXPECT_GE(o, 0);
            EXPECT_LT(o, ScrollBg::kLoopLength);
        }
}

using BackdropTest = FightWorld;

TEST_F(BackdropTest, ScrollBgMovesFromItsStartByTheGameClock) {
    auto& o = world.CreateObject("Stars");
    o.SetPosition({1, -15, 3});
    auto& bg = o.AddComponent<ScrollBg>();
    // The start position is checked only after a frame has run, so it has to be the place set
    // above, not the origin.
    Frames(1);
    EXPECT_FLOAT_EQ(bg.startPos.x, 1);
    EXPECT_FLOAT_EQ(bg.startPos.y, -15);
    // The test leaves the speed alone, so the 5 here is the component's own default. The starting
    // z of 3 is not kept: it ends at 0.
    float expected = ScrollBg::Offset(engine::Time::time, 5);
    EXPECT_NEAR(o.position().y, -15 + expected, 1e-3);
    EXPECT_FLOAT_EQ(o.position().z, 0);
    engine::Time::timeScale = 0;  // paused: it stands still
    float y = o.position().y;
    Frames(10);
    EXPECT_FLOAT_EQ(o.position().y, y);
}

TEST_F(BackdropTest, BackgroundLeapfrogsOnceTheCameraPassesIt) {
    auto& cam = world.CreateObject("Camera");
    cam.AddComponent<render::Camera>();
    auto& tile = world.CreateObject("Tile");
    // The width of 10 decides both the point of the leap and its length. The tile jumps two
    // widths, to 20, which leaves room for a second tile at 10.
    tile.AddComponent<render::SpriteRenderer>().size = {10, 10};
    tile.AddComponent<Background>();
    Frames(1);
    cam.SetPosition({10, 0, 0});
    Frames(1);
    EXPECT_FLOAT_EQ(tile.position().x, 0);  // not past yet: 10 is not beyond 0 + 10
    cam.SetPosition({10.01f, 0, 0});
    Frames(1);
    EXPECT_FLOAT_EQ(tile.position().x, 20);
}

TEST_F(BackdropTest, SpinnersTurnByTimeAndByFrame) {
    auto& planet = world.CreateObject("Planet");
    planet.AddComponent<Rotate>().rotation = 30;
    auto& icon = world.CreateObject("Icon");
    icon.AddComponent<IconRotation>();
    Frames(1);
    // Turns are measured from here, so whatever the first frame did does not count.
    float p0 = planet.rotation(), i0 = icon.rotation();
    engine::Time::timeScale = 0.5f;
    Frames(60);  // a second of real time at half speed
    // Sixty frames at half speed are 0.5 s of game time, and 30 degrees a second makes 15. The
    // icon turns -10 in each frame, and its -600 shows that rotation() is not wrapped to one turn.
    EXPECT_NEAR(planet.rotation() - p0, 15, 1e-2);
    EXPECT_NEAR(icon.rotation() - i0, -600, 1e-2);  // per frame, whatever the time scale
}

}  // namespace
