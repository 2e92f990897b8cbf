// Whatever the store holds under the keys a run reads (values the game never writes, values of
// the wrong type), a run goes through its whole cycle with the documented results. Run under
// the sanitizers, this also proves that no counter or balance overflows.
#include <climits>

#include "missions/mission_catalogue.h"
#include "tests/game/run_fixture.h"

namespace {

// The upgrade and mission counters come from the game's own tables, so a counter added there is
// tested without a change here. Each mission adds three progress keys.
std::vector<std::string> IntKeysOfARun() {
    std::vector<std::string> keys = {
        "SelectedPlayer", "2GamesAd",  "GameRated",  "RateCount",   "Damage",
        "Damage1",        "Damage2",   "Damage3",    "Damage4",     "gameplayed",
        "TotalGems",      "HighScore", "TotalStars", "TotalBosses", "TotalMiniBosses",
        "TotalEnemies",   "AdFree",    "ToMissions"};
    for (const char* k : ShipUpgradeCountKeys()) keys.push_back(k);
    for (const auto& counter : MissionUpgradeCounters()) keys.push_back(counter.key);
    for (int n = 1; n <= kMissionCount; ++n)
        for (int k = 1; k <= 3; ++k) keys.push_back(ProgressKey(n, k));
    return keys;
}

}  // namespace

// Joins the scene fixture to a parameter: the one 32-bit value that is stored under all integer
// keys.
class RunBadInputTest : public RunSceneTest, public ::testing::WithParamInterface<int32_t> {};

TEST_P(RunBadInputTest, AWholeRunGoesThroughWithTheDocumentedResults) {
    const int32_t v = GetParam();
    for (int mission : {0, 2, 10, 16, 17, 24, 25}) {
        // The previous pass changed totals and counters, so each mission starts again from a store
        // holding only v.
        store.Clear();
        for (const std::string& key : IntKeysOfARun()) store.SetInt(key, v);
        // Not the text "COMPLETED" that marks a finished challenge, so these markers are strings
        // of the right type with a wrong value.
        for (int n = 1; n <= kMissionCount; ++n)
            for (int k = 1; k <= 3; ++k) store.SetString(ChallengeMarkerKey(n, k), "completed?");
        MissionManager::currentMission = mission;
        GameManager::score = 40;
        GameManager::StarsNow = 5;
        GameManager::GemsNow = 6;
        GameManager::Enemies = 40;
        Load();
        GameManager& g = gm();
        EXPECT_EQ(GameManager::savedPlayer, v);
        // A stored damage counts only when positive: 7 stays 7, while 0, -1 and INT_MIN give way
        // to the defaults 10, 20 and 15.
        EXPECT_EQ(GameManager::damage, v > 0 ? v : 10);
        EXPECT_EQ(GameManager::damage2, v > 0 ? v : 20);
        EXPECT_EQ(GameManager::damage4, v > 0 ? v : 15);
        // The counter stops at INT_MAX. The condition is tested first, so the expected value
        // itself never computes INT_MAX + 1.
        EXPECT_EQ(g.games, v == INT_MAX ? INT_MAX : v + 1);

        for (MissionEventKind e :
             {MissionEventKind::StarCaught, MissionEventKind::EnemyShot,
              MissionEventKind::MiniBossShot, MissionEventKind::BossDefeated,
              MissionEventKind::EnemyContact, MissionEventKind::HealthPickupHealed})
            ReportMissionEvent(e);
        Frames(3);
        GameManager::PlayerHealth = 0;
        Frames(3);
        EXPECT_TRUE(GameManager::gameover);
        g.ReSpawnWithGems();  // paid from the run's 6 gems
        Frames();
        EXPECT_FALSE(GameManager::gameover);
        EXPECT_EQ(GameManager::GemsNow, 1);
        // Health below zero must end the run just as zero does.
        GameManager::PlayerHealth = -20;
        Frames(3);
        g.ReSpawnWithGems();  // 1 run gem: the stored balance decides
        Frames();
        // Five gems is the price. With v = 7 the store keeps 2; with -1, 0 or INT_MIN nothing is
        // paid and the balance stays as it was, never going further down.
        const bool paidFromStore = v >= 5;
        EXPECT_EQ(store.GetInt("TotalGems"), paidFromStore ? v - 5 : v);
        g.PlayerStats();
        // Added in 64 bits, since INT_MAX + 5 doesn't fit in an int. The stored total is then held
        // at INT_MAX, while -1 simply becomes 4.
        int64_t stars = static_cast<int64_t>(v) + 5;
        EXPECT_EQ(store.GetInt("TotalStars"), stars > INT_MAX ? INT_MAX : stars);
        EXPECT_EQ(store.GetInt("TotalEnemies"),
                  static_cast<int64_t>(v) + 40 > INT_MAX ? INT_MAX : v + 40);
        g.closerateus();
        EXPECT_EQ(store.GetInt("RateCount"), v == INT_MAX ? INT_MAX : v + 1);
    }
}

// Both ends of the range, the two values around the "positive" limit, and 7, an ordinary balance
// just large enough to pay the five gems.
INSTANTIATE_TEST_SUITE_P(StoredValues, RunBadInputTest,
                         ::testing::Values(INT_MIN, -1, 0, 7, INT_MAX));

// The opposite mismatch: text under integer keys and integers under text keys. "12" isn't
// converted, so the ship is 0, the damage is its default 15 and the game count goes from 0 to 1.
TEST_F(RunSceneTest, KeysOfTheWrongTypeReadAsMissing) {
    for (const std::string& key : IntKeysOfARun()) store.SetString(key, "12");
    for (int n = 1; n <= kMissionCount; ++n)
        for (int k = 1; k <= 3; ++k) store.SetInt(ChallengeMarkerKey(n, k), 1);
    Load();
    EXPECT_EQ(GameManager::savedPlayer, 0);
    EXPECT_EQ(GameManager::damage1, 15);
    EXPECT_EQ(gm().games, 1);
    Frames(3);
    EXPECT_FALSE(missions().mission1.challenge1Completed);
    EXPECT_EQ(missions().mission1.collectedStars, 0);
}
