// Watching a kept run from the menu: the replay runs in its own loop, and the way out comes
// back to the menu with its world, its store, its scene and the program's values as they were,
// however often a run is watched.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "frontend/ui_controller.h"
#include "platform/backend/frame_driver.h"
#include "platform/backend/headless/headless_loop.h"
#include "platform/engine/random.h"
#include "platform/engine/reflect.h"
#include "platform/engine/time.h"
#include "platform/engine/world.h"
#include "platform/prefs/current.h"
#include "platform/recording/recorder.h"
#include "platform/replay_view/replay_view.h"
#include "platform/scenario/scenario.h"
#include "run/game_manager.h"
#include "scenes/scenes.h"
#include "tests/replay/recorded_runs.h"

namespace {

using recorded_runs::Bytes;

// The one run a scenario flies.
Bytes RecordRun(const std::string& lines) {
    std::vector<Bytes> files = recorded_runs::Record(lines);
    EXPECT_EQ(files.size(), 1u);
    return files.empty() ? Bytes{} : files.back();
}

TEST(WatchFromMenu, TheWayOutComesBackToTheMenuAsItWasEachTime) {
    const Bytes recording = RecordRun(
        "seed 11\nload SampleScene\nset Autopilot.enabled true\nwait 4\nkey p\nwait 0.5\n"
        "key p\nwait 2\n");
    ASSERT_FALSE(recording.empty());

    headless::Loop menu;
    menu.store().SetInt("HighScore", 37);
    menu.store().SetInt("TotalStars", 13);
    engine::Random::SeedEachRun(true);  // as the window's game does
    ASSERT_TRUE(menu.world().LoadSceneNow("MainMenu"));
    for (int i = 0; i < 70; ++i) menu.Frame(1.f / 60);
    menu.world().Find<UIController>()->StatsOpen();
    menu.Frame(1.f / 60);
    GameManager::score = 37;

    for (int watch = 0; watch < 2; ++watch) {
        const double menuTime = engine::Time::time;
        const int64_t menuFrames = engine::Time::frameCount;
        std::string why;
        auto view = replay_view::ReplayView::Open(recording, watch == 0 ? 1 : 4, &why);
        ASSERT_TRUE(view) << why;
        EXPECT_NE(engine::World::current, &menu.world());
        EXPECT_NE(&prefs::Current(), &menu.store());
        // Watched for a while (to the end the second time), as the window's loop does it.
        for (int i = 0; i < (watch == 0 ? 60 : 2000) && !view->ended(); ++i)
            view->Advance(1.0 / 60, nullptr);
        EXPECT_TRUE(view->matching());
        EXPECT_EQ(view->ended(), watch == 1);
        view.reset();  // the way out

        EXPECT_EQ(engine::World::current, &menu.world());
        EXPECT_EQ(&prefs::Current(), &menu.store());
        EXPECT_EQ(menu.store().GetInt("HighScore"), 37);
        EXPECT_EQ(GameManager::score, 37);
        EXPECT_TRUE(engine::Random::seedsEachRun());
        EXPECT_EQ(engine::Time::time, menuTime);
        EXPECT_EQ(engine::Time::frameCount, menuFrames);
        EXPECT_EQ(engine::Time::timeScale, 1.f);
        for (int i = 0; i < 10; ++i) menu.Frame(1.f / 60);
        EXPECT_EQ(menu.world().sceneName(), "MainMenu") << "after watch " << watch + 1;
        EXPECT_TRUE(menu.world().Find<UIController>()->StatsPanel->activeSelf());
    }
    engine::Random::SeedEachRun(false);  // as tests run
}

}  // namespace
