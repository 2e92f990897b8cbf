// WATCH BEST RUN and WATCH LAST RUN on the statistics panel: greyed out without kept runs,
// handing the kept recording to the window's replay view when pressed, and not offered
// where nothing can show a replay.
#include <gtest/gtest.h>

#include <optional>

#include "frontend/ui_controller.h"
#include "frontend/watch_runs.h"
#include "platform/engine/game_object.h"
#include "platform/engine/time.h"
#include "platform/engine/world.h"
#include "platform/physics/physics2d.h"
#include "platform/prefs/current.h"
#include "platform/prefs/memory_store.h"
#include "platform/runs/run_library.h"
#include "platform/runs/watch.h"
#include "platform/ui/widgets.h"
#include "scenes/scenes.h"
#include "tests/runs/recordings.h"

namespace {

// Drives the two replay buttons of the statistics panel against a run library in memory. Whether
// the buttons exist depends on a viewer being registered through runs::SetViewer, so a test that
// wants them registers one before OpenStatistics loads the menu, opens the panel and looks up
// WatchRuns. A press passes the kept recording through the viewer to a callback, where the test
// captures the bytes. Runs kept while the panel is up are expected to count once it has been
// closed and opened again.
class MenuWatchRunsTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Time::timeScale = 1;
        prefs::SetCurrent(&store);
        world.physics = std::make_unique<physics::Physics2D>(world);
        engine::World::current = &world;
        RegisterScenes();
    }
    void TearDown() override {
        world.UnloadScene();
        engine::World::current = nullptr;
        prefs::SetCurrent(nullptr);
        runs::SetViewer(nullptr);
    }
    void OpenStatistics() {
        ASSERT_TRUE(world.LoadSceneNow("MainMenu"));
        world.Frame(1.f / 60);
        world.Find<UIController>()->StatsOpen();
        world.Frame(1.f / 60);
        watch = world.Find<WatchRuns>();
        ASSERT_NE(watch, nullptr);
    }
    // Gives null for an empty reference as well as for an object without a button.
    ui::Button* Button(const engine::ObjectRef& o) {
        return o ? o->GetComponent<ui::Button>() : nullptr;
    }

    engine::World world;
    prefs::MemoryStore store;
    runs::MemoryShelf shelf;
    runs::RunLibrary library{shelf};
    WatchRuns* watch = nullptr;
};

TEST_F(MenuWatchRunsTest, NotOfferedWhereNothingCanShowAReplay) {
    // Runs are kept, but there is no window to watch them in.
    ASSERT_TRUE(library.Keep(test_runs::Recording(5)));
    ASSERT_TRUE(world.LoadSceneNow("MainMenu"));
    world.Frame(1.f / 60);
    EXPECT_EQ(world.Find<WatchRuns>(), nullptr);
    // With position 0, rfind can match only at the very start, so this is a prefix test:
    // "WatchBest" would fail it and "StopWatch" would not.
    for (engine::GameObject* o : world.objects())
        EXPECT_TRUE(!o || o->name.rfind("Watch", 0) != 0) << o->name;
}

TEST_F(MenuWatchRunsTest, GreyedOutWithoutRunsAndPressedTheyHandOverTheKeptRecording) {
    // An optional tells "never called" from "called with an empty recording".
    std::optional<std::vector<uint8_t>> watched;
    runs::LibraryViewer viewer(library, [&](std::vector<uint8_t> r) { watched = std::move(r); });
    runs::SetViewer(&viewer);
    OpenStatistics();
    ASSERT_TRUE(watch->WatchBestButton && watch->WatchLastButton);
    EXPECT_TRUE(watch->WatchBestButton->activeInHierarchy());
    EXPECT_FALSE(Button(watch->WatchBestButton)->interactable);
    EXPECT_FALSE(Button(watch->WatchLastButton)->interactable);
    // Click is called directly on the greyed-out button, which must ignore it by itself.
    Button(watch->WatchLastButton)->Click();
    EXPECT_FALSE(watched);

    // Two runs end (in a run of the game, between two visits of the panel).
    const std::vector<uint8_t> best = test_runs::Recording(700), last = test_runs::Recording(40);
    ASSERT_TRUE(library.Keep(best));
    // The best run is kept first and the other second, so best and last are different recordings
    // and neither button can pass by handing over the other's.
    ASSERT_TRUE(library.Keep(last));
    world.Find<UIController>()->StatsClose();
    world.Frame(1.f / 60);
    world.Find<UIController>()->StatsOpen();
    world.Frame(1.f / 60);
    ASSERT_TRUE(Button(watch->WatchBestButton)->interactable);
    ASSERT_TRUE(Button(watch->WatchLastButton)->interactable);
    Button(watch->WatchLastButton)->Click();
    ASSERT_TRUE(watched);
    EXPECT_EQ(*watched, last);
    Button(watch->WatchBestButton)->Click();
    // The variable still holds the last run from the press before, so equality here proves a
    // second hand-over.
    EXPECT_EQ(*watched, best);
    EXPECT_TRUE(world.Find<UIController>()->StatsPanel->activeSelf())
        << "the panel is still there to come back to";
}

}  // namespace
