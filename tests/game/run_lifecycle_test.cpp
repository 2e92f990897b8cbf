// Leaving the game and coming back, as the backends report it: a run comes back paused with
// its panel, whatever order the desktop's own events arrive in.
#include "platform/backend/lifecycle.h"
#include "tests/game/run_fixture.h"

TEST_F(RunSceneTest, BroughtBackFromTheBackgroundTheRunIsPausedWithItsPanel) {
    Load();
    Frames();
    backend::Lifecycle life;
    // Minimised: the window loses its focus, then is sent to the background.
    life.FocusChanged(world, false);
    life.SentToBackground(world);
    Frames();
    EXPECT_EQ(engine::Time::timeScale, 0);
    // Restored: the desktop reports the restore first and the focus later; the focus is
    // told first, once, so the un-pause has the last word.
    life.BroughtBack(world);
    life.FocusChanged(world, true);
    Frames();
    EXPECT_TRUE(engine::Application::isFocused);
    EXPECT_EQ(engine::Time::timeScale, 0);
    EXPECT_TRUE(Shown(PauseMenu::instance->pauseMenu));
    // A second restore without a minimise in between changes nothing.
    life.BroughtBack(world);
    EXPECT_EQ(engine::Time::timeScale, 0);
}
