/*
 * Checks that the shake, pop, fade and slide clips disturb a panel's position, scale or alpha and
 * then put back the value it rested at. The fixture builds a panel in its own world and makes that
 * world current until the scene is unloaded. Tests fire a trigger, run frames for part of the clip
 * to see the change, then run past its end to see the value return.
 */
#include "platform/ui/animation_clips.h"

#include <gtest/gtest.h>

#include "platform/engine/game_object.h"
#include "platform/engine/time.h"
#include "platform/engine/world.h"
#include "platform/ui/rect_transform.h"

namespace {

class ClipsTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::World::current = &world;
        o = &world.CreateObject("Panel");
        rt = &o->AddComponent<ui::RectTransform>();
        rt->anchoredPosition = {100, 50};
        image = &o->AddComponent<ui::Image>();
        // The resting alpha is not 1, so a fade that ended at full opacity instead of the panel's
        // own value would be noticed.
        image->color.a = 0.8f;
        animator = &o->AddComponent<ui::Animator>();
        animator->clips = {ui::clips::Shake("shake"), ui::clips::Pop("pop"),
                           ui::clips::FadeIn("show"), ui::clips::SlideIn("open")};
    }
    void TearDown() override {
        world.UnloadScene();
        engine::World::current = nullptr;
    }
    // Frames of 1/60 s of real time until `seconds` have passed.
    void Run(float seconds) {
        for (float t = 0; t < seconds; t += 1.f / 60) world.Frame(1.f / 60);
    }
    engine::World world;
    engine::GameObject* o = nullptr;
    ui::RectTransform* rt = nullptr;
    ui::Image* image = nullptr;
    ui::Animator* animator = nullptr;
};

TEST_F(ClipsTest, EveryClipMovesTheObjectAndEndsWhereItStarted) {
    animator->SetTrigger("shake");
    Run(0.05f);
    EXPECT_NE(rt->anchoredPosition.x, 100.f);
    Run(0.5f);
    EXPECT_FLOAT_EQ(rt->anchoredPosition.x, 100);

    animator->SetTrigger("pop");
    Run(0.1f);
    EXPECT_GT(o->localScale().x, 1.05f);
    Run(0.5f);
    EXPECT_FLOAT_EQ(o->localScale().x, 1);

    animator->SetTrigger("show");
    EXPECT_NEAR(image->color.a, 0, 1e-5f);  // starts transparent at once
    Run(0.5f);
    EXPECT_FLOAT_EQ(image->color.a, 0.8f);

    animator->SetTrigger("open");
    Run(0.05f);
    EXPECT_LT(rt->anchoredPosition.y, 50);
    Run(0.5f);
    EXPECT_FLOAT_EQ(rt->anchoredPosition.y, 50);
}

// A second trigger must not take the half-way position as the resting place, or the panel would
// end below 50.
TEST_F(ClipsTest, TriggeringAgainMidWayReturnsToTheFirstRestingPlace) {
    animator->SetTrigger("open");
    Run(0.1f);
    animator->SetTrigger("open");  // before the first slide ended
    Run(0.5f);
    EXPECT_FLOAT_EQ(rt->anchoredPosition.y, 50);
}

}  // namespace
