// The progress a run shows beside each challenge of its mission, for every kind of challenge.
#include <functional>

#include "missions/mission_catalogue.h"
#include "tests/game/run_fixture.h"

TEST_F(RunSceneTest, ChallengeProgressReadsAsCountOfTargetForEveryKind) {
    struct Case {
        int mission;  // 1 to 25
        int challenge;
        std::function<void(prefs::Store&)> setUp;
        const char* shown;
    } cases[] = {
        // stored counts go on from their keys...
        {1, 1, [](prefs::Store&) {}, "0/50 stars"},
        {6, 1, [](prefs::Store& s) { s.SetInt(ProgressKey(6, 1), 7); }, "7/20 mini bosses"},
        {9, 1, [](prefs::Store& s) { s.SetInt(ProgressKey(9, 1), 4); }, "4/10 bosses"},
        {4, 2, [](prefs::Store& s) { s.SetInt(ProgressKey(4, 2), 799); }, "799/800 points"},
        // ...and never read past the target (this one completes with ship 1 only)
        {10, 3,
         [](prefs::Store& s) {
             s.SetInt("SelectedPlayer", 2);
             s.SetInt(ProgressKey(10, 3), 450);
         },
         "400/400 stars"},
        // run counts follow the run's values
        {5, 2, [](prefs::Store&) { GameManager::score = 123; }, "123/400 points"},
        {9, 3, [](prefs::Store&) { GameManager::StarsNow = 30; }, "30/250 stars"},
        {3, 2, [](prefs::Store&) { GameManager::bosseskilled = 1; }, "1/2 bosses"},
        // survival windows count the seconds of the window so far
        {2, 3, [](prefs::Store&) {}, "0/20s"},
        // upgrade counts read the hangar's counters
        {4, 3, [](prefs::Store&) {}, "0/1 upgrades"},
        // a completed challenge
        {1, 3, [](prefs::Store& s) { s.SetString(ChallengeMarkerKey(1, 3), "COMPLETED"); }, "DONE"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.mission) + "." + std::to_string(c.challenge));
        store.Clear();
        GameManager::score = GameManager::StarsNow = GameManager::bosseskilled = 0;
        MissionManager::currentMission = c.mission - 1;
        c.setUp(store);
        Load();
        Frames();
        EXPECT_EQ(missions().ChallengeProgress(c.challenge), c.shown);
        world.UnloadScene();
    }
    MissionManager::currentMission = 25;  // no mission
    Load();
    EXPECT_EQ(missions().ChallengeProgress(1), "");
}
