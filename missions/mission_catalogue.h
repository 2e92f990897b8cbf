// The fixed catalogue of the game's 25 missions, three challenges each: what every challenge
// counts, its target, its texts, what its progress key holds on completion, the rewards, and
// the key families under which mission progress is stored. Missions are numbered 1 to 25 in
// keys and texts and addressed by index 0 to 24 in code.
#pragma once

#include <array>
#include <cstdint>
#include <string>

inline constexpr int kMissionCount = 25;
inline constexpr int kChallengesPerMission = 3;

enum class ChallengeKind {
    StoredCount,     // counts events over all runs in its progress key
    RunCount,        // counts within one run
    SurvivalWindow,  // get through a window of fixed length without a breaking event
    UpgradeCount,    // an upgrade counter of the hangar reaches the target
};

enum class Counted {
    // stored counts: the mission event that raises the count
    StarsCaught,
    EnemiesShot,
    MiniBossesShot,
    BossesDefeated,
    // run counts: the run's shared counters...
    RunBosses,      // GameManager.bosseskilled
    RunMiniBosses,  // GameManager.minibosseskilled
    RunScore,       // GameManager.score
    RunStars,       // GameManager.StarsNow
    // ...or an own counter that starts from 0 with each run
    OwnBossCounter,  // raised by BossDefeated, also written to the progress key
    OwnStarCounter,  // raised by StarCaught
    // survival windows: the events that break the window
    EnemyContact,
    HealingPickup,    // a health pickup that heals
    AnyHealthPickup,  // a health pickup that heals or is used up at full health
    PowerupTaken,
    // upgrade counts
    ShipUpgradeCycle,       // any one of the per-ship counts UpCount .. UpCount4
    MissionUpgradeCounter,  // the mission's own counter key (upgradeKey)
};

enum class ShipRule {
    Any,
    CountsAndCompletes,  // events count and the challenge completes only while `ship` is flown
    CompletesOnly,       // events count with every ship; completes only while `ship` is flown
    WindowRuns,          // the survival window runs only while `ship` is flown
};

// What the challenge writes to its progress key when it completes in a run.
enum class Written { Target, CountReached, Fixed };

// The fields of the in-run mission records, by the names the records use.
enum class RecordField : uint8_t {
    None,
    starsAmount,
    collectedStars,
    runningStars,
    setScore,
    scoredAmount,
    runningScore,
    killAmount,
    diedBoss,
    setCountdown,
    damage,
    healthCount,
    poweupsCount,
};
const char* RecordFieldName(RecordField f);

// A challenge's fields in the in-run record, in record order; fields[0] holds the target (or
// the seconds left of a survival window). `counter` is what the challenge's events raise.
struct RecordLayout {
    std::array<RecordField, 3> fields{};
    RecordField counter = RecordField::None;
};

struct ChallengeDef {
    ChallengeKind kind;
    Counted counted;
    int ship;  // 1 to 5; 0 for any ship
    ShipRule shipRule;
    int target;        // count, window length in seconds, or upgrade counter value
    int boardMaximum;  // full value of the board's progress bar; what a skip writes
    const char* completionText;
    Written written;
    int writtenValue;         // for Written::Fixed
    const char* description;  // the challenge as shown during a run and on the board
    RecordLayout record;
    const char* upgradeKey;  // Counted::MissionUpgradeCounter: the counter's key
};

enum class Currency { Stars, Gems };

struct MissionDef {
    int number;  // 1 to 25
    std::array<ChallengeDef, kChallengesPerMission> challenges;
    int reward;
    Currency rewardCurrency;
    const char* rewardLabel;  // board label, trailing blank included
};

// The mission of index 0 to 24.
const MissionDef& MissionDefinition(int index);
inline bool IsMissionIndex(int index) {
    return index >= 0 && index < kMissionCount;
}

// The upgrade counters of the hangar: each rises with every upgrade once its gate mission is
// complete (its key MISSION<gate>COMPLETED reads "COMPLETED").
struct MissionUpgradeCounterDef {
    const char* key;
    int gateMission;
};
const std::array<MissionUpgradeCounterDef, 6>& MissionUpgradeCounters();
// The per-ship upgrade counts of the current upgrade cycle, ships 1 to 5.
const std::array<const char*, 5>& ShipUpgradeCountKeys();

// ---- key families (n: mission 1 to 25, k: challenge 1 to 3) ----
std::string ProgressKey(int n, int k);         // M<n>CHALLENGE<k>, int
std::string ChallengeMarkerKey(int n, int k);  // M<n>C_CHALLENGE<k>, "COMPLETED"
std::string MissionCompletedKey(int n);        // MISSION<n>COMPLETED; empty for mission 25
std::string BoardCompletedKey(int n);          // M<n>, "COMPLETED"
std::string RewardClaimedKey(int n);           // mReward<n>, "Claimed"
inline constexpr const char* kCompletedMarker = "COMPLETED";
inline constexpr const char* kClaimedMarker = "Claimed";
