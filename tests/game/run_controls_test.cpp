// The run's panels are scene objects whose buttons call their handlers, and the application's
// focus and pause notifications reach the pause controller.
#include "tests/game/run_fixture.h"

namespace {

// Entries of the object list can be null, so each is checked before its name is read. A missing
// canvas is recorded as a failure that doesn't stop the test, because a function returning a
// reference can't use the ASSERT macros; the first object is returned only to have something to
// refer to.
engine::GameObject& Canvas(engine::World& w) {
    for (auto* o : w.objects())
        if (o && o->name == "RunCanvas") return *o;
    ADD_FAILURE() << "no RunCanvas";
    return *w.objects().front();
}

}  // namespace

TEST_F(RunSceneTest, PauseButtonAndResumeButtonDriveThePausePanel) {
    Load();
    Frames();
    auto& canvas = Canvas(world);
    // Click runs the handler at once, so the results are checked without a frame in between.
    ASSERT_TRUE(Click(canvas, "PauseButton"));
    EXPECT_EQ(engine::Time::timeScale, 0);
    EXPECT_TRUE(Shown(PauseMenu::instance->pauseMenu));
    ASSERT_TRUE(Click(canvas, "ResumeButton"));
    EXPECT_EQ(engine::Time::timeScale, 1);
    EXPECT_FALSE(Shown(PauseMenu::instance->pauseMenu));
}

TEST_F(RunSceneTest, PausePanelRestartsOrGoesHomeWithTimeRunningAgain) {
    Load();
    GameManager::StarsNow = 4;
    Frames();
    auto& canvas = Canvas(world);
    ASSERT_TRUE(Click(canvas, "PauseButton"));
    ASSERT_EQ(engine::Time::timeScale, 0);
    ASSERT_TRUE(Click(canvas, "PauseHomeButton"));
    EXPECT_EQ(engine::Time::timeScale, 1);
    EXPECT_FALSE(Shown(PauseMenu::instance->pauseMenu));
    EXPECT_EQ(store.GetInt("TotalStars"), 4);
    // The default of -1 tells a stored 0 from a key that was never written.
    EXPECT_EQ(store.GetInt("ToMissions", -1), 0);
    // The menu is in the build: home asks for it without a complaint.
    EXPECT_FALSE(
        engine::Debug::Contains("Scene 'MainMenu' couldn't be loaded: it is not in the build"));

    // The request to go home waits for the end of the frame, so the same scene is still there to
    // be paused again and restarted.
    GameManager::StarsNow = 3;
    ASSERT_TRUE(Click(canvas, "PauseButton"));
    ASSERT_TRUE(Click(canvas, "PauseRestartButton"));
    EXPECT_EQ(engine::Time::timeScale, 1);
    // Each way out adds the run's stars to the stored total: 4 from going home and 3 from the
    // restart.
    EXPECT_EQ(store.GetInt("TotalStars"), 7);
    Frames();  // the run starts again at the end of the frame, not frozen
    // The store was empty before Load, so 2 means two starts of a run: the first load and the
    // restart, which took the place of the earlier request to go home.
    EXPECT_EQ(store.GetInt("2GamesAd"), 2);
    EXPECT_FALSE(Shown(PauseMenu::instance->pauseMenu));
    // A time scale left at 0 would keep the clock still here, even though the scene had loaded
    // again.
    const double before = engine::Time::time;
    Frames();
    EXPECT_GT(engine::Time::time, before);
}

TEST_F(RunSceneTest, GemsButtonLooksUnaffordableWithoutFiveGemsAndStaysPressable) {
    Load();
    GameManager::GemsNow = 4;
    GameManager::PlayerHealth = 0;
    Frames(2);
    engine::GameObject* pay = nullptr;
    for (auto* o : world.objects())
        if (o && o->name == "ReSpawnWithGemsButton") pay = o;
    ASSERT_NE(pay, nullptr);
    auto* picture = pay->GetComponent<ui::Image>();
    auto* button = pay->GetComponent<ui::Button>();
    ASSERT_TRUE(Shown(pay->ref()));
    // Only a difference between the two pictures is checked, so the artwork can be renamed without
    // breaking the test.
    const std::string unaffordable = picture->sprite;
    // The button has to stay pressable with 4 gems, since the press is what opens the NoGems
    // panel.
    EXPECT_TRUE(button->interactable);
    ASSERT_TRUE(Click(*pay, "ReSpawnWithGemsButton"));
    EXPECT_TRUE(Shown(gm().NoGems));

    // The picture follows the gem count during a frame; setting the count alone changes nothing on
    // screen.
    GameManager::GemsNow = 5;
    Frames();
    EXPECT_NE(picture->sprite, unaffordable);
    EXPECT_TRUE(button->interactable);
}

TEST_F(RunSceneTest, ContinueOfferButtonsPayWithGemsOrAskForTheVideo) {
    Load();
    GameManager::GemsNow = 11;  // enough for two continues
    GameManager::PlayerHealth = 0;
    Frames(2);
    ASSERT_TRUE(Shown(gm().ContinuePanel));
    auto& canvas = Canvas(world);

    adService.MakeReady("rewardedVideo");
    Frames();
    ASSERT_TRUE(Click(canvas, "WatchVideoButton"));
    EXPECT_EQ(adService.lastShown(), "rewardedVideo");
    EXPECT_TRUE(RewardedAdsButton::isrewarded);
    EXPECT_TRUE(adService.testMode());

    ASSERT_TRUE(Click(canvas, "ReSpawnWithGemsButton"));
    EXPECT_EQ(GameManager::GemsNow, 6);
    // A second press before the respawn has happened pays nothing more.
    ASSERT_TRUE(Click(canvas, "ReSpawnWithGemsButton"));
    EXPECT_EQ(GameManager::GemsNow, 6);
    Frames();
    EXPECT_EQ(GameManager::PlayerHealth, 100);
    EXPECT_FALSE(Shown(gm().ContinuePanel));
}

TEST_F(RunSceneTest, GameOverButtonsRestartOrGoHome) {
    Load();
    GameManager::StarsNow = 4;
    GameManager::PlayerHealth = 0;
    // Three seconds are 180 frames. The game-over panel comes up only after a delay, so a few
    // frames wouldn't be enough.
    Wait(3);
    ASSERT_TRUE(Shown(gm().GameOverPanel));
    ASSERT_TRUE(Click(Canvas(world), "HomeButton"));
    EXPECT_EQ(store.GetInt("TotalStars"), 4);
    EXPECT_EQ(store.GetInt("ToMissions", -1), 0);
    // The menu is in the build: the request to go home is taken (it takes effect at the end
    // of the frame, and the restart below replaces it).
    EXPECT_FALSE(
        engine::Debug::Contains("Scene 'MainMenu' couldn't be loaded: it is not in the build"));

    GameManager::StarsNow = 3;
    ASSERT_TRUE(Click(Canvas(world), "RestartButton"));
    EXPECT_EQ(store.GetInt("TotalStars"), 7);
    Frames();  // the scene is loaded again at the end of the frame
    EXPECT_EQ(store.GetInt("2GamesAd"), 2);
    EXPECT_FALSE(GameManager::gameover);
}

TEST_F(RunSceneTest, RateUsButtonsRateOrDismissAndCloseThePanel) {
    Load();
    // This score is high enough for the rating panel to appear when the run ends.
    GameManager::score = 300;
    GameManager::PlayerHealth = 0;
    Frames();
    ASSERT_TRUE(Shown(gm().rateus));
    ASSERT_TRUE(Click(Canvas(world), "LaterButton"));
    EXPECT_FALSE(Shown(gm().rateus));
    EXPECT_EQ(store.GetInt("RateCount"), 1);

    // The panel is offered once per run. Clearing this flag lets the next frame offer it again, so
    // the other button can be tried without a new run.
    gm().ratepanel = false;
    Frames();
    ASSERT_TRUE(Shown(gm().rateus));
    ASSERT_TRUE(Click(Canvas(world), "RateButton"));
    EXPECT_FALSE(Shown(gm().rateus));
    EXPECT_EQ(store.GetInt("GameRated"), 1);
    // The device layer records the requested address, so the test can compare it with the game's
    // own.
    EXPECT_EQ(device::requests().openedURL, gm().storePageAddress);
    EXPECT_TRUE(device::IsSafeWebAddress(gm().storePageAddress));
}

TEST_F(RunSceneTest, MissionFinishedButtonsLeaveForTheBoardOrKeepPlaying) {
    for (int k = 1; k <= 3; ++k) store.SetString(ChallengeMarkerKey(1, k), "COMPLETED");
    Load();
    Frames();
    ASSERT_TRUE(Shown(missions().missionFinishedUI));
    auto* panel = missions().missionFinishedUI.get();
    Wait(0.5f);
    ASSERT_TRUE(Click(*panel, "KeepPlayingButton"));
    EXPECT_FALSE(Shown(missions().missionFinishedUI));
    EXPECT_EQ(engine::Time::timeScale, 1);
    // The pause the completion had scheduled is called off: the run goes on.
    Wait(1);
    EXPECT_EQ(engine::Time::timeScale, 1);

    missions().missionFinishedUI->SetActive(true);
    ASSERT_TRUE(Click(*panel, "ToMissionsButton"));
    EXPECT_EQ(store.GetInt("ToMissions"), 1);
}

TEST_F(RunSceneTest, FocusAndPauseNotificationsResumeAndPause) {
    Load();
    Frames();
    world.NotifyPause(true);
    EXPECT_EQ(engine::Time::timeScale, 0);
    EXPECT_TRUE(Shown(PauseMenu::instance->pauseMenu));
    // Any focus change resumes, whichever way it goes.
    world.NotifyFocus(false);
    EXPECT_EQ(engine::Time::timeScale, 1);
    EXPECT_FALSE(Shown(PauseMenu::instance->pauseMenu));
    // Any system pause or un-pause pauses.
    world.NotifyPause(false);
    EXPECT_EQ(engine::Time::timeScale, 0);
    world.NotifyFocus(true);
    EXPECT_EQ(engine::Time::timeScale, 1);

    // During game over the notifications keep time running and show no panel.
    GameManager::PlayerHealth = 0;
    // One frame lets the run notice the lost health; until then a pause notification would still
    // open the panel.
    Frames();
    world.NotifyPause(true);
    EXPECT_EQ(engine::Time::timeScale, 1);
    EXPECT_FALSE(Shown(PauseMenu::instance->pauseMenu));
}

TEST_F(RunSceneTest, PanelsStartHiddenAndTheHudShows) {
    Load();
    Frames();
    GameManager& g = gm();
    // Shown also looks at the parents, so a panel counts as hidden when any object above it is
    // inactive.
    for (engine::ObjectRef panel : {g.GameOverPanel, g.ContinuePanel, g.NoGems, g.rateus, g.HPop,
                                    g.ReSpawnPanel, g.RedBlinker, PauseMenu::instance->pauseMenu,
                                    missions().challengeFinished, missions().missionFinishedUI})
        EXPECT_FALSE(Shown(panel)) << panel->name;
    for (engine::ObjectRef shown : {g.Score, g.Starstxt, g.Gemstxt, g.HScore, g.HealthBar,
                                    g.Tutorial, missions().missionContent})
        EXPECT_TRUE(Shown(shown)) << shown->name;
}

TEST_F(RunSceneTest, RespawnCountdownNoticeShowsBriefly) {
    Load();
    Frames();
    // The coroutine runs up to its first wait as soon as it is started, so the notice is visible
    // before any frame has passed.
    gm().StartCoroutine("ReSpawnCountDownTimer");
    EXPECT_TRUE(Shown(gm().ReSpawnPanel));
    EXPECT_EQ(TextOf(gm().ReSpawnTimer), "Player Spawning");
    // A quarter of a second is 15 frames.
    Wait(0.25f);
    EXPECT_FALSE(Shown(gm().ReSpawnPanel));
}

TEST_F(RunSceneTest, RespawnShowsTheSelectedShipWhereItWas) {
    store.SetInt("SelectedPlayer", 3);
    Load();
    // The ship objects may be absent, and then there is nothing to test. When they exist, the
    // selected ship stands in for the player object, which is switched off.
    engine::GameObject* ship = gm().ShipObject(3).get();
    if (!ship) GTEST_SKIP() << "no ship objects in this build";
    EXPECT_TRUE(ship->activeSelf());
    EXPECT_FALSE(gm().player->activeSelf());
    Frames();
    // A place away from the start, so a respawn that put the ship back at its starting point would
    // fail the checks below.
    ship->SetPosition({1.5f, -2, 0});
    GameManager::PlayerHealth = 0;
    Frames();
    ship->SetActive(false);  // the ship hides itself when it blows up
    // The flag is a request that the next frame carries out.
    GameManager::PlayerReSpawn = true;
    Frames();
    EXPECT_TRUE(ship->activeSelf());
    EXPECT_FLOAT_EQ(ship->position().x, 1.5f);
    EXPECT_FLOAT_EQ(ship->position().y, -2);
}

TEST_F(RunSceneTest, AContinueBeforeTheGameOverPanelKeepsThePanelHiddenInEveryFrame) {
    Load();
    // Exactly the price, so the continue is paid from the run's gems alone.
    GameManager::GemsNow = 5;
    GameManager::PlayerHealth = 0;
    Frames(30);  // game-over routines are waiting for their 0.1 s of game time
    gm().ReSpawnWithGems();
    // 240 frames are four seconds, longer than the three after which the panel is up when nobody
    // continues. Every frame is checked because a panel that flashed up briefly would be missed by
    // one look at the end.
    for (int i = 0; i < 240; ++i) {
        Frames();
        ASSERT_FALSE(Shown(gm().GameOverPanel)) << "frame " << i;
    }
}
