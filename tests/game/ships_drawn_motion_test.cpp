// Drawing between physics steps: the physics steps every 0.02 s, frames come every 1/60 s, so a
// frame without a step would leave a dragged ship standing still on screen. Drawn positions
// glide between the last two steps; the simulation's positions stay as they were.
#include <gtest/gtest.h>

#include <vector>

#include "platform/input/input.h"
#include "platform/render/camera.h"
#include "platform/render/step_interpolation.h"
#include "tests/game/ships_arena_fixture.h"

namespace {

class DrawnMotionTest : public ArenaTest {
protected:
    // Where the drawer puts the object relative to the drawn camera, in world units.
    engine::Vec3 Drawn(const engine::GameObject& o) const {
        const engine::GameObject& cam = render::Camera::main()->gameObject();
        const int64_t step = world.fixedStepCount();
        const float f = world.fixedStepFraction();
        return o.position() + render::StepDrawOffset(o, step, f) -
               (cam.position() + render::StepDrawOffset(cam, step, f));
    }
    // Drags the first touch steadily by `pixelsPerFrame` (screen pixels) from `start`, one
    // frame at a time, and records the ship's drawn and simulated positions after each frame.
    void Drag(engine::Vec2 start, engine::Vec2 pixelsPerFrame, int frames) {
        const engine::GameObject& ship = *scene.ships[0];
        input::Input::SetTouch(start, input::TouchPhase::Began);
        Frames(1);
        for (int i = 1; i <= frames; ++i) {
            const float k = static_cast<float>(i);
            input::Input::SetTouch({start.x + pixelsPerFrame.x * k, start.y + pixelsPerFrame.y * k},
                                   input::TouchPhase::Moved);
            Frames(1);
            drawn.push_back(Drawn(ship));
            simulated.push_back(ship.position());
        }
    }
    std::vector<engine::Vec3> drawn, simulated;
};

TEST_F(DrawnMotionTest, ASteadyDragMovesTheDrawnShipInEveryFrame) {
    Build();
    Show(1);
    Frames(3);
    struct Case {
        const char* what;
        engine::Vec2 perFrame;
    };
    // Upwards (the camera stays), and sideways within the camera's drift (both move in steps).
    for (const Case& c : {Case{"up", {0, 6}}, Case{"right", {5, 0}}}) {
        SCOPED_TRACE(c.what);
        drawn.clear();
        simulated.clear();
        Drag({540, 500}, c.perFrame, 45);
        // From the third frame on the drag is steady (the first steps only pick it up).
        int stillSimulated = 0;
        for (size_t i = 3; i < drawn.size(); ++i) {
            const float along =
                c.perFrame.x != 0 ? drawn[i].x - drawn[i - 1].x : drawn[i].y - drawn[i - 1].y;
            EXPECT_GT(along, 1e-4f) << "frame " << i;
            const engine::Vec3 d = simulated[i] - simulated[i - 1];
            if (d.x == 0 && d.y == 0) ++stillSimulated;
        }
        // The simulation itself still moves in steps: some frames have none.
        EXPECT_GT(stillSimulated, 0);
        input::Input::SetTouch({540, 500}, input::TouchPhase::Ended);
        Frames(5);
        input::Input::ClearTouch();
        scene.ships[0]->SetPosition({0, -3, 0});
        Frames(5);
    }
}

TEST_F(DrawnMotionTest, OnlyBodiesTheLastStepMovedAreDrawnBetweenSteps) {
    Build();
    Show(1);
    engine::GameObject& ship = *scene.ships[0];
    ship.SetPosition({0, -3, 0});
    Frames(2);
    auto* rb = ship.GetComponent<physics::Rigidbody2D>();
    ASSERT_NE(rb, nullptr);
    rb->MovePosition({1, -2});
    // Frames of 0.01 s: the second of each pair has a step, the first is half way to the next.
    Frames(1, 0.01f);
    if (world.fixedStepFraction() < 0.25f) Frames(1, 0.01f);
    const int64_t step = world.fixedStepCount();
    const float f = world.fixedStepFraction();
    const engine::Vec3 offset = render::StepDrawOffset(ship, step, f);
    EXPECT_LT(offset.x, 0) << "drawn behind the step's end, toward its start";

    // A child without a body is drawn with its body.
    engine::GameObject* gun = ship.child(0);
    ASSERT_NE(gun, nullptr);
    const engine::Vec3 childOffset = render::StepDrawOffset(*gun, step, f);
    EXPECT_FLOAT_EQ(childOffset.x, offset.x);
    EXPECT_FLOAT_EQ(childOffset.y, offset.y);

    // Placed by code after the step: drawn where it is now.
    ship.SetPosition({-1, -1, 0});
    engine::Vec3 placed = render::StepDrawOffset(ship, step, f);
    EXPECT_EQ(placed.x, 0);
    EXPECT_EQ(placed.y, 0);
    // A record of an older step is no motion of the latest one.
    ship.stepMotion.to = ship.position();
    placed = render::StepDrawOffset(ship, step + 1, f);
    EXPECT_EQ(placed.x, 0);
    EXPECT_EQ(placed.y, 0);
}

}  // namespace
