// A phone turned on its side: the game stands still under "Turn your phone upright", a run
// behind its pause panel; upright again the panel stays until the player resumes. The card
// comes back in a scene loaded meanwhile and takes every touch.
#include <gtest/gtest.h>

#include "core/pause_menu.h"
#include "platform/backend/headless/headless_loop.h"
#include "platform/engine/game_object.h"
#include "platform/engine/time.h"
#include "platform/ui/upright_card.h"
#include "scenes/scenes.h"

namespace {

class SidewaysPhoneTest : public ::testing::Test {
protected:
    void SetUp() override {
        headless::ResetPlatformValues();
        RegisterScenes();
        loop = std::make_unique<headless::Loop>();
    }
    void TearDown() override {
        loop.reset();
        headless::ResetPlatformValues();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) loop->Frame(1.f / 60);
    }
    engine::World& world() { return loop->world(); }
    bool PausePanelShown() {
        PauseMenu* p = PauseMenu::instance.get();
        return p && p->pauseMenu && p->pauseMenu->activeInHierarchy();
    }

    std::unique_ptr<headless::Loop> loop;
};

TEST_F(SidewaysPhoneTest, ARunStandsStillBehindItsPausePanelUntilResumed) {
    ASSERT_TRUE(world().LoadSceneNow("SampleScene"));
    Frames(30);
    ASSERT_FALSE(PausePanelShown());
    backend::FrameDriver& driver = loop->driver();

    driver.SetSideways(true);
    Frames(1);
    EXPECT_TRUE(ui::UprightCardShown(world()));
    EXPECT_TRUE(PausePanelShown());
    EXPECT_EQ(engine::Time::timeScale, 0);
    const double time = engine::Time::time, real = engine::Time::unscaledTime;
    // A focus change would resume a run by itself; sideways nothing moves on.
    world().NotifyFocus(true);
    Frames(60);
    EXPECT_EQ(engine::Time::time, time);
    EXPECT_EQ(engine::Time::unscaledTime, real);
    // The card takes the touches: the pause panel's controls are not reachable under it.
    const auto& hits = driver.layout().hitTargets();
    ASSERT_FALSE(hits.empty());
    bool onCard = false;
    for (const engine::GameObject* o = hits.back().object.get(); o; o = o->parent())
        onCard = onCard || o->GetComponent<ui::UprightCard>();
    EXPECT_TRUE(onCard);

    driver.SetSideways(false);
    Frames(30);
    EXPECT_FALSE(ui::UprightCardShown(world()));
    EXPECT_TRUE(PausePanelShown());
    EXPECT_EQ(engine::Time::timeScale, 0);
    PauseMenu::instance->Resume();
    Frames(30);
    EXPECT_GT(engine::Time::time, time);
}

TEST_F(SidewaysPhoneTest, TheCardComesBackInASceneLoadedMeanwhile) {
    ASSERT_TRUE(world().LoadSceneNow("MainMenu"));
    loop->driver().SetSideways(true);
    Frames(1);
    ASSERT_TRUE(ui::UprightCardShown(world()));
    ASSERT_TRUE(world().LoadSceneNow("MainMenu"));
    EXPECT_FALSE(ui::UprightCardShown(world()));  // a scene starts without it
    Frames(1);
    EXPECT_TRUE(ui::UprightCardShown(world()));
}

}  // namespace
