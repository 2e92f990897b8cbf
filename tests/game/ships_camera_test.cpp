// Camera drift, following, the camera shake and the tablet screens.
#include "arena/boundaries.h"
#include "arena/cam_shake.h"
#include "arena/camer_controller.h"
#include "arena/follow_player.h"
#include "platform/device/device.h"
#include "platform/prefs/current.h"
#include "platform/ui/widgets.h"
#include "run/game_manager.h"
#include "tests/game/headless_world_test.h"

namespace {

using engine::GameObject;

// Exercises the camera controller, the follower, the shake and the tablet check on small hand-made
// scenes instead of the built arena. The controller picks the ship to follow from the static
// GameManager::savedPlayer, and the shake depends on the stored "VibOn" value. Both outlive a
// single test's objects, so setup resets them along with the recorded device requests. Each scene
// is put together between BeginBuild and EndBuild, then frames are run and positions or counters
// are read.
class CameraTest : public HeadlessWorldTest {
protected:
    void SetUp() override {
        HeadlessWorldTest::SetUp();
        GameManager::savedPlayer = 0;
        prefs::Current().Clear();
        device::ResetRequests();
    }
    // Five plain ship stand-ins (no bodies: positions stay exactly as set).
    CamerController& MakeRig() {
        world.BeginBuild();
        auto& rig = world.CreateObject("Camera Rig");
        auto& c = rig.AddComponent<CamerController>();
        c.smoothTimeX = 0.5f;
        // The order ties ships[0] to player and ships[4] to player4, and the selection test relies
        // on these indices.
        engine::ObjectRef* fields[] = {&c.player, &c.player1, &c.player2, &c.player3, &c.player4};
        for (int i = 0; i < 5; ++i) {
            ships[i] = &world.CreateObject("Ship");
            *fields[i] = ships[i]->ref();
        }
        world.EndBuild();
        return c;
    }
    GameObject* ships[5] = {};
};

TEST_F(CameraTest, DriftsOnlyWhileTheShipIsStrictlyWithinTheLimit) {
    CamerController& c = MakeRig();
    // The cases share one camera and build on each other. At 0.79 the camera goes to half of it,
    // 0.395; at 0.8 it keeps that value, and at 3 it keeps the -0.395 of the case before.
    struct Case {
        float shipX, cameraX;
    } cases[] = {{0.79f, 0.395f},   {0.8f, 0.395f}, {-0.5f, -0.25f}, {-0.8f, -0.25f},
                 {-0.79f, -0.395f}, {3, -0.395f},   {0, 0}};
    for (const Case& k : cases) {
        ships[0]->SetPosition({k.shipX, -2, 0});
        Frames(2);
        EXPECT_FLOAT_EQ(c.gameObject().position().x, k.cameraX) << "ship at " << k.shipX;
        EXPECT_EQ(c.gameObject().position().y, 0);
    }
}

TEST_F(CameraTest, FollowsTheShipOfTheSelection) {
    CamerController& c = MakeRig();
    // 0 and 1 are ship 1; 2 to 5 the others; anything else leaves the camera still.
    const int selections[] = {0, 1, 2, 3, 4, 5, 6, -1};
    // An index of -1 means that no ship is followed.
    const int shipIndex[] = {0, 0, 1, 2, 3, 4, -1, -1};
    for (int i = 0; i < 8; ++i) {
        GameManager::savedPlayer = selections[i];
        // Starting at 0.1 separates the outcomes: a still camera stays at 0.1, following the
        // chosen ship at 0.6 gives 0.3, and following a wrong one at 0 gives 0.
        c.gameObject().SetPosition({0.1f, 0, 0});
        for (int s = 0; s < 5; ++s) ships[s]->SetPosition({s == shipIndex[i] ? 0.6f : 0.f, 0, 0});
        Frames(2);
        EXPECT_FLOAT_EQ(c.gameObject().position().x, shipIndex[i] < 0 ? 0.1f : 0.3f)
            << "savedPlayer " << selections[i];
    }
}

TEST_F(CameraTest, FollowPlayerClosesOnTheTargetPlusOffset) {
    world.BeginBuild();
    auto& target = world.CreateObject("Target");
    target.SetPosition({2, 1, 0});
    auto& follower = world.CreateObject("Follower");
    follower.SetPosition({0, 0, 0});
    auto& follow = follower.AddComponent<FollowPlayer>();
    follow.target = target.ref();
    follow.offset = {0, -0.5f, 0};
    auto& idle = world.CreateObject("Idle").AddComponent<FollowPlayer>();
    world.EndBuild();
    world.RunPendingStarts();

    Frames(1, 0.02f);  // one step: a quarter of the way to own + d * 5 * dt + offset
    engine::Vec3 p = follower.position();
    // d = (2, 1); targetPos = d * 0.1; lerp 0.25 towards (0.2, 0.1 - 0.5).
    EXPECT_NEAR(p.x, 0.05f, 1e-5);
    // The aimed-for y is 0.1 - 0.5 = -0.4, and a quarter of the way there from 0 is -0.1.
    EXPECT_NEAR(p.y, -0.1f, 1e-5);
    EXPECT_GT(follow.interpVelocity, 0);
    // It settles where a step's pull, d x 5 x step, balances the offset: 10 offsets beyond
    // the target at 0.02 s steps.
    Frames(300, 0.02f);
    // At 0.02 s a step's pull is a tenth of the distance, so an offset of -0.5 is balanced 5 units
    // below the target, at y -4. Each step closes 2.5 percent of what is left, and 300 steps leave
    // about 0.002 of the first 4 units.
    p = follower.position();
    EXPECT_NEAR(p.x, 2, 0.02);
    EXPECT_NEAR(p.y, 1 - 10 * 0.5f, 0.02);
    EXPECT_EQ(idle.gameObject().position(), engine::Vec3{});  // no target: stays put
}

TEST_F(CameraTest, ShakeAndVibrationOnlyWithVibrationSwitchedOn) {
    world.BeginBuild();
    auto& cam = world.CreateObject("Main Camera", "MainCamera");
    auto& animator = cam.AddComponent<ui::Animator>();
    animator.clips.push_back({"shake", 0.3f, [](GameObject& o, float t) {
                                  o.SetLocalPosition({0.1f * (1 - t), 0, 0});
                              }});
    auto& shake = world.CreateObject("CamShake", "CamShake").AddComponent<CamShake>();
    shake.camanim = &animator;
    world.EndBuild();

    // Just the stored value 1 switches the shake on; a missing key, 0, 2 and -1 all leave it off.
    struct Case {
        bool stored;
        int vibOn;
        bool shakes;
    } cases[] = {
        {false, 0, false}, {true, 0, false}, {true, 2, false}, {true, -1, false}, {true, 1, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.vibOn);
        prefs::Current().Clear();
        if (c.stored) prefs::Current().SetInt("VibOn", c.vibOn);
        device::ResetRequests();
        // The animator counts on across the cases, so its count is compared by difference, while
        // the vibrations were just reset and are compared directly.
        const int triggers = animator.triggerCount;
        shake.CShake();
        EXPECT_EQ(animator.triggerCount - triggers, c.shakes ? 1 : 0);
        EXPECT_EQ(device::requests().vibrations, c.shakes ? 1 : 0);
        if (c.shakes) {
            EXPECT_EQ(device::requests().lastVibrationMs, 60);
            EXPECT_EQ(animator.lastTrigger, "shake");
            EXPECT_TRUE(animator.playing());
        }
    }
}

TEST_F(CameraTest, TabletScreensAreTheFourPortraitSizes) {
    // Width and height must both match exactly: the same tablet turned to landscape, or one pixel
    // shorter, does not count.
    struct Case {
        int w, h;
        bool tablet;
    } cases[] = {{1536, 2048, true},  {768, 1024, true},   {2048, 2732, true},
                 {1668, 2224, true},  {2048, 1536, false}, {1080, 1920, false},
                 {1536, 2047, false}, {1242, 2688, false}};
    for (const Case& c : cases)
        EXPECT_EQ(Boundaries::IsTabletScreen(c.w, c.h), c.tablet) << c.w << " x " << c.h;
}

// The browser may draw a tablet's screen at fewer pixels than it has (its drawing-ratio cap):
// the narrow band and its border follow the device's own pixels, not the drawing's.
TEST_F(CameraTest, ATabletDrawnAtALowerResolutionKeepsItsBand) {
    // A device size of 0 x 0 means none is known, so the drawn 1152 x 1536 decides, which is not a
    // tablet size, and the border is hidden.
    struct Case {
        int deviceW, deviceH;
        bool border;
    } cases[] = {{1536, 2048, true}, {0, 0, false}};
    for (const Case& c : cases) {
        engine::Screen::width = 1152;  // 768x1024 CSS pixels drawn at 1.5 instead of 2
        engine::Screen::height = 1536;
        engine::Screen::deviceWidth = c.deviceW;
        engine::Screen::deviceHeight = c.deviceH;
        world.BeginBuild();
        GameObject& border = world.CreateObject("Border");
        auto& bounds = world.CreateObject("Ship").AddComponent<Boundaries>();
        bounds.screenBounds = {3.75f, 5};
        bounds.Border = border.ref();
        world.EndBuild();
        Frames(1);
        EXPECT_EQ(border.activeSelf(), c.border) << c.deviceW << " x " << c.deviceH;
        // The loop reuses one world, so each case's ship and border are removed before the next
        // case builds its own.
        world.UnloadScene();
    }
    // The screen sizes are static and this fixture's setup does not set them, so they are put back
    // by hand for the tests that follow.
    engine::Screen::width = 1080;
    engine::Screen::height = 1920;
    engine::Screen::deviceWidth = engine::Screen::deviceHeight = 0;
}

}  // namespace
