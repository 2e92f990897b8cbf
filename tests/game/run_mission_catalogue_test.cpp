// The mission catalogue checked against an independent transcription of the design: the event
// feed, the in-run record layouts, targets and what each challenge stores on completion. And
// every one of the 75 challenges completes through the one catalogue-driven routine.
#include <map>
#include <set>
#include <sstream>

#include "missions/mission_catalogue.h"
#include "tests/game/run_fixture.h"

namespace {

using E = MissionEventKind;

// Which challenges an event raises: "mission.challenge", with a ship when only that ship counts,
// and whether the progress key follows the count.
struct FeedRow {
    E event;
    const char* challenges;  // "1.1 3.1 10.3:1" (":s" = ship s only)
    bool stored;
};
// An event may have several rows: caught stars also write the progress key, except for 17.3, which
// only counts in the record. The two health pickup rows differ in 3.3 and 24.1, which a pickup at
// full health does not raise.
const FeedRow kFeed[] = {
    {E::StarCaught, "1.1 3.1 5.1 7.2 10.3:1 14.2 19.3 21.1:4 24.3", true},
    {E::StarCaught, "17.3", false},
    {E::EnemyShot, "1.2 2.2 4.2 6.2 8.2 11.1:3 13.2 15.3:5 20.3 23.3 25.1", true},
    {E::MiniBossShot, "6.1 10.1 12.3 17.1", true},
    {E::BossDefeated, "7.1 9.1 13.1:2 16.1:4 18.2 20.2:5 23.1:3 11.2", true},
    {E::EnemyContact, "2.3 6.3 9.2 11.3 13.3 16.2 18.3 21.2 23.2", false},
    {E::PowerupTaken, "5.3 17.2", false},
    {E::HealthPickupHealed, "3.3 8.3 10.2 12.1 14.3 20.1 22.1 24.1", false},
    {E::HealthPickupAtFull, "8.3 10.2 12.1 14.3 20.1 22.1", false},
};

// A challenge missing from FeedFor's map is not raised by the event at all; ship 0 in an entry
// means that it counts with any ship.
struct Expected {
    int ship = 0;  // 0: any
    bool stored = false;
};

// (mission, challenge) -> what an event should do to it.
std::map<std::pair<int, int>, Expected> FeedFor(E event) {
    std::map<std::pair<int, int>, Expected> out;
    for (const FeedRow& row : kFeed) {
        if (row.event != event) continue;
        std::istringstream in(row.challenges);
        std::string item;
        while (in >> item) {
            int n = 0, k = 0, ship = 0;
            // "10.3:1" gives mission 10, challenge 3, ship 1. For "1.1" the scan stops after two
            // numbers and ship keeps its 0, which is why the variables are set anew for each item.
            std::sscanf(item.c_str(), "%d.%d:%d", &n, &k, &ship);
            out[{n, k}] = {ship, row.stored};
        }
    }
    return out;
}

// Record layouts per challenge kind, and each mission's three kinds.
const std::map<std::string, std::string> kLayouts = {
    {"Ss", "starsAmount collectedStars runningStars"},
    {"Se", "setScore scoredAmount runningScore"},
    {"K", "killAmount diedBoss"},
    {"Rs", "setScore runningScore"},
    {"Rt", "starsAmount runningStars"},
    {"Ot", "starsAmount runningStars collectedStars"},
    {"Wd", "setCountdown damage"},
    {"Wh", "setCountdown healthCount"},
    {"Whd", "setCountdown healthCount damage"},
    {"Wp", "setCountdown poweupsCount"},
    {"U", ""},
};

// Per mission: the kinds of its three challenges, their targets, and what each stores on
// completion (T: the target, C: the count reached, a number: that number).
struct MissionRow {
    // Three keys of kLayouts, separated by spaces, in challenge order.
    const char* kinds;
    int targets[3];
    int boardMaxima[3];
    const char* written;
};
// The row's place gives the mission: index 0 is mission 1. Mission 6, for example, stores "C T 1":
// its first challenge, with target 20 and 23 reached, stores 23, the second stores its target
// 1000, and the third stores 1.
const MissionRow kMissions[25] = {
    {"Ss Se K", {50, 150, 1}, {50, 150, 1}, "T T T"},
    {"K Se Wd", {3, 300, 20}, {3, 300, 1}, "T T 1"},
    {"Ss K Wd", {300, 2, 120}, {300, 2, 1}, "T 2 1"},
    {"K Se U", {3, 800, 1}, {3, 800, 1}, "T T 1"},
    {"Ss Rs Wp", {400, 400, 120}, {400, 1, 1}, "T 1 1"},
    {"K Se Wd", {20, 1000, 20}, {20, 1000, 1}, "C T 1"},
    {"K Ss U", {3, 600, 2}, {3, 600, 1}, "T T 1"},
    {"K Se Whd", {8, 1200, 120}, {1, 1200, 1}, "1 T 1"},
    {"K Wd Rt", {10, 60, 250}, {10, 1, 1}, "T 1 1"},
    {"K Whd Ss", {24, 240, 400}, {24, 1, 400}, "C 1 T"},
    {"Se K Wd", {1000, 5, 60}, {1000, 1, 1}, "C 1 1"},
    {"Whd U K", {240, 4, 30}, {1, 4, 30}, "1 4 T"},
    {"K Se Wd", {10, 2000, 90}, {10, 2000, 1}, "T C 1"},
    {"K Ss Whd", {40, 700, 300}, {1, 700, 1}, "T T 1"},
    {"U K Se", {5, 5, 1200}, {5, 1, 1200}, "5 1 T"},
    {"K Wd U", {10, 90, 6}, {10, 1, 6}, "T 1 6"},
    {"K Wp Ot", {50, 300, 300}, {50, 1, 1}, "T 1 1"},
    {"Rs K Wd", {700, 12, 90}, {1, 12, 1}, "1 T 1"},
    {"K U Ss", {10, 8, 800}, {10, 8, 800}, "T 8 T"},
    {"Whd K Se", {300, 14, 1600}, {1, 14, 1600}, "1 T C"},
    {"Ss Wd K", {1000, 90, 11}, {1000, 1, 11}, "T 1 C"},
    {"Wh U K", {300, 10, 6}, {1, 10, 1}, "1 10 1"},
    {"K Wd Se", {16, 90, 2400}, {16, 1, 2400}, "T 1 C"},
    {"Wh K Ss", {300, 12, 800}, {1, 1, 800}, "1 1 T"},
    {"Se Rt U", {2000, 400, 10}, {2000, 1, 10}, "T 1 10"},
};

std::vector<std::string> Words(const std::string& s) {
    std::istringstream in(s);
    std::vector<std::string> out;
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

}  // namespace

// Builds each mission's field list as one string and compares it with the reflected record, so a
// missing, extra or moved field fails. Mission 1 begins "challenge1Name starsAmount collectedStars
// runningStars challenge1Completed".
TEST(MissionCatalogue, RecordsListExactlyTheirMissionsFieldsInOrder) {
    const reflect::ClassDesc& cls = MissionManager::StaticClass();
    for (int n = 1; n <= kMissionCount; ++n) {
        std::string expected;
        auto kinds = Words(kMissions[n - 1].kinds);
        for (int k = 1; k <= 3; ++k) {
            expected += "challenge" + std::to_string(k) + "Name ";
            // A kind that has no layout makes at() throw, so a mistyped table entry fails the test
            // instead of comparing against nothing.
            const std::string& fields = kLayouts.at(kinds[k - 1]);
            // Kind "U" has no fields of its own, which leaves just the name and the completed
            // flag; the check avoids a doubled space.
            if (!fields.empty()) expected += fields + " ";
            expected += "challenge" + std::to_string(k) + "Completed ";
        }
        const reflect::FieldDesc* f = cls.Field("mission" + std::to_string(n));
        ASSERT_NE(f, nullptr) << n;
        std::string actual;
        for (auto& field : f->type->fields) actual += field.name + " ";
        EXPECT_EQ(actual, expected) << "mission " << n;
        // The challenge routine and the completed flag are looked up by name, so renaming either
        // one in the class fails here.
        EXPECT_NE(cls.RoutineNamed("M" + std::to_string(n) + "CHALLENGES"), nullptr);
        EXPECT_NE(cls.Field("Mission" + std::to_string(n) + "Completed"), nullptr);
    }
}

TEST(MissionCatalogue, TextsRewardsAndKeysAreTheGamesOwn) {
    // Texts are compared to the letter, spacing included: missions 9 and 23 have two spaces before
    // DAMAGE, mission 11 has one. The index is one less than the mission's number.
    EXPECT_STREQ(MissionDefinition(8).challenges[1].completionText,
                 "SURVIVED 60SEC WITHOUT  DAMAGE");
    EXPECT_STREQ(MissionDefinition(22).challenges[1].completionText,
                 "SURVIVED 90SEC WITHOUT  DAMAGE");
    EXPECT_STREQ(MissionDefinition(10).challenges[2].completionText,
                 "SURVIVED 60SEC WITHOUT DAMAGE");
    EXPECT_STREQ(MissionDefinition(3).challenges[0].completionText,
                 "KILLED 3 MINI BOSSS IN SINGLE LIFE");
    const int rewards[25] = {200, 250, 10,  300, 15, 400, 500, 25, 500,  600,  30,   700, 700,
                             30,  800, 800, 800, 35, 900, 900, 40, 1000, 1000, 1000, 50};
    // These are the missions with the small rewards, 10 to 50; the others pay 200 to 1000 in the
    // other currency.
    const std::set<int> gemMissions = {3, 5, 8, 11, 14, 18, 21, 25};
    for (int n = 1; n <= kMissionCount; ++n) {
        const MissionDef& def = MissionDefinition(n - 1);
        EXPECT_EQ(def.number, n);
        EXPECT_EQ(def.reward, rewards[n - 1]);
        EXPECT_EQ(def.rewardCurrency == Currency::Gems, gemMissions.count(n) == 1) << n;
        // The label ends in a space, which is part of the expected text.
        EXPECT_EQ(std::string(def.rewardLabel), "Reward " + std::to_string(rewards[n - 1]) + " ");
        for (int k = 0; k < 3; ++k) {
            const ChallengeDef& c = def.challenges[static_cast<size_t>(k)];
            EXPECT_EQ(c.target, kMissions[n - 1].targets[k]) << n << "." << k + 1;
            EXPECT_EQ(c.boardMaximum, kMissions[n - 1].boardMaxima[k]) << n << "." << k + 1;
        }
    }
    // The key builders take mission and challenge numbers counted from 1, unlike
    // MissionDefinition, which takes an index.
    EXPECT_EQ(ProgressKey(12, 3), "M12CHALLENGE3");
    EXPECT_EQ(ChallengeMarkerKey(4, 1), "M4C_CHALLENGE1");
    EXPECT_EQ(MissionCompletedKey(24), "MISSION24COMPLETED");
    // The last mission has no completed key of its own and gives an empty string.
    EXPECT_EQ(MissionCompletedKey(25), "");
    EXPECT_EQ(BoardCompletedKey(7), "M7");
    EXPECT_EQ(RewardClaimedKey(19), "mReward19");
}

// Tries each of the 8 events on 25 missions with ship values 0 to 5, which is 1200 combinations,
// and checks all three challenges each time. Challenges that must not react are therefore tested
// as well as those that must.
TEST_F(RunSceneTest, EventFeedRaisesExactlyTheRowsOfItsEvent) {
    Load();
    MissionManager& mm = missions();
    const E events[] = {E::StarCaught,         E::EnemyShot,         E::MiniBossShot,
                        E::BossDefeated,       E::EnemyContact,      E::PowerupTaken,
                        E::HealthPickupHealed, E::HealthPickupAtFull};
    for (E event : events) {
        auto expected = FeedFor(event);
        for (int index = 0; index < kMissionCount; ++index)
            for (int ship = 0; ship <= 5; ++ship) {
                // Starting from an empty store means that a progress key found afterwards was
                // written by this one event.
                store.Clear();
                for (int i = 0; i < kMissionCount; ++i) mm.Record(i).Configure(i);
                MissionManager::currentMission = index;
                GameManager::savedPlayer = ship;
                // This has to be a copy: Record returns the live record, which the event changes.
                MissionRecordData before = mm.Record(index);
                mm.RecordMissionEvent(event);
                const MissionDef& def = MissionDefinition(index);
                for (int k = 1; k <= 3; ++k) {
                    const ChallengeDef& c = def.challenges[static_cast<size_t>(k - 1)];
                    auto it = expected.find({index + 1, k});
                    int wantShip = it == expected.end() ? 0 : it->second.ship;
                    // Ship value 0 counts as ship 1. So 10.3:1 is raised with 0 and 1, while
                    // 21.1:4 is raised with 4 only.
                    bool shipFlown =
                        wantShip == 0 || ship == wantShip || (wantShip == 1 && ship == 0);
                    bool raised = it != expected.end() && shipFlown;
                    // A challenge without a counter field has nothing to compare, so its change is
                    // taken as 0.
                    int32_t delta =
                        c.record.counter == RecordField::None
                            ? 0
                            : mm.Record(index).Int(c.record.counter) - before.Int(c.record.counter);
                    std::string where = std::to_string(index + 1) + "." + std::to_string(k) +
                                        " ship " + std::to_string(ship);
                    EXPECT_EQ(delta, raised ? 1 : 0) << where;
                    bool keyWritten = store.HasKey(ProgressKey(index + 1, k));
                    // The key must appear exactly when the challenge is raised and its row says
                    // stored. 17.3 has to count a star and still leave no key.
                    EXPECT_EQ(keyWritten, raised && it->second.stored) << where;
                }
            }
    }
    // The chosen ship is static and would carry over into the tests that follow.
    GameManager::savedPlayer = 0;
}

// Brings each challenge to completion by the shortest way its kind allows, then checks the flag,
// the marker, the stored value, the text and the popup.
TEST_F(RunSceneTest, EveryChallengeCompletesAndStoresItsValue) {
    for (int n = 1; n <= kMissionCount; ++n) {
        auto written = Words(kMissions[n - 1].written);
        for (int k = 1; k <= 3; ++k) {
            const ChallengeDef& c = MissionDefinition(n - 1).challenges[static_cast<size_t>(k - 1)];
            const int over = c.target + 3;  // above the target, so "target" and "reached" differ
            store.Clear();
            // These counts are static, so the previous challenge's values would otherwise still be
            // there and could complete this one.
            GameManager::score = GameManager::StarsNow = 0;
            GameManager::bosseskilled = GameManager::minibosseskilled = 0;
            MissionManager::currentMission = n - 1;
            // A challenge open to any ship is flown with ship 1; the others need their own ship to
            // count.
            store.SetInt("SelectedPlayer", c.ship == 0 ? 1 : c.ship);
            // Stored and upgrade counts are put into the store before Load, so the run starts with
            // them in place.
            if (c.kind == ChallengeKind::StoredCount) store.SetInt(ProgressKey(n, k), over);
            if (c.kind == ChallengeKind::UpgradeCount)
                store.SetInt(c.upgradeKey ? c.upgradeKey : "UpCount2", c.target);
            Load();
            MissionRecordData& record = missions().Record(n - 1);
            // Run counts and the record's own counters are set after Load, on the running scene.
            // The kinds that fall to default get their value from the store or from the countdown
            // below.
            switch (c.counted) {
                case Counted::RunBosses:
                    GameManager::bosseskilled = over;
                    break;
                case Counted::RunMiniBosses:
                    GameManager::minibosseskilled = over;
                    break;
                case Counted::RunScore:
                    GameManager::score = over;
                    break;
                case Counted::RunStars:
                    GameManager::StarsNow = over;
                    break;
                case Counted::OwnBossCounter:
                case Counted::OwnStarCounter:
                    record.Int(c.record.counter) = over;
                    break;
                default:
                    break;
            }
            // Leaves a hundredth of a second of the window, so the frames below finish it without
            // waiting through the 20 to 300 seconds of the real targets.
            if (c.kind == ChallengeKind::SurvivalWindow) record.setCountdown = 0.01f;
            Frames(2);
            std::string where = std::to_string(n) + "." + std::to_string(k);
            EXPECT_TRUE(record.ChallengeCompleted(k)) << where;
            EXPECT_EQ(store.GetString(ChallengeMarkerKey(n, k)), "COMPLETED") << where;
            const std::string& w = written[static_cast<size_t>(k - 1)];
            // For target 20, T expects 20 and C expects 23; a number is taken as it stands, such
            // as 1 for 5.2, whose target is 400. The default of -1 in the read below tells a
            // missing key from a stored value.
            int want = w == "T" ? c.target : w == "C" ? over : std::stoi(w);
            EXPECT_EQ(store.GetInt(ProgressKey(n, k), -1), want) << where;
            EXPECT_EQ(TextOf(missions().txt_challengefinished), c.completionText) << where;
            EXPECT_TRUE(Shown(missions().challengeFinished)) << where;
        }
    }
    // Clears the static counts once more, so that later tests do not start with the last
    // challenge's values.
    GameManager::score = GameManager::StarsNow = 0;
    GameManager::bosseskilled = GameManager::minibosseskilled = 0;
}
