/*
 * Holds the mission table as compile-time constants and hands out const references to it, so
 * nothing here changes at run time and the functions can be called in any order. Each challenge
 * row carries its own copy of one of the record layouts defined first, which ties the events it
 * counts to the fields that show them during a run. The table is read by index from 0, while the
 * key builders at the end take the mission number from 1; MissionDef::number leads from one to the
 * other. The key texts name stored progress, so altering one cuts the game off from values already
 * saved under it.
 */
#include "missions/mission_catalogue.h"

namespace {

using F = RecordField;
using K = ChallengeKind;
using C = Counted;
using W = Written;

// Record layouts of the challenge kinds.
constexpr RecordLayout kStoredStars{{F::starsAmount, F::collectedStars, F::runningStars},
                                    F::collectedStars};
// Serves the challenges that count EnemiesShot over all runs, although their texts speak of a
// score. The counter is the middle field, scoredAmount, so code must go by `counter` and not
// assume the last field of a layout is the one to raise.
constexpr RecordLayout kStoredScore{{F::setScore, F::scoredAmount, F::runningScore},
                                    F::scoredAmount};
// Shared by boss and mini boss challenges, both stored and within one run, so diedBoss also counts
// mini bosses. The third slot is not given and therefore stays RecordField::None, which readers of
// `fields` have to skip.
constexpr RecordLayout kKills{{F::killAmount, F::diedBoss}, F::diedBoss};
// Names no counter, so `counter` stays None: these challenges read the run's shared score instead
// of raising a field of their own. For mission 5, challenge 2, setScore holds the target of 400,
// while the progress key receives the fixed value 1 on completion.
constexpr RecordLayout kRunScore{{F::setScore, F::runningScore}};
// Like kRunScore, this has no counter, because RunStars is read from the run's shared star count.
// It serves the 250 stars of mission 9 and the 400 stars of mission 25.
constexpr RecordLayout kRunStars{{F::starsAmount, F::runningStars}};
// Has the same three fields as kStoredStars but with runningStars ahead of collectedStars. Since
// `fields` follows the record's order, the two layouts can't be swapped. Only mission 17,
// challenge 3 uses it, where collectedStars is raised from 0 in each run.
constexpr RecordLayout kOwnStars{{F::starsAmount, F::runningStars, F::collectedStars},
                                 F::collectedStars};
// In window layouts the first field is a countdown, not a count to reach: mission 2, challenge 3
// starts it at 20 seconds. The layout doesn't decide what breaks the window; `counted` does.
// Mission 3 pairs this layout with HealingPickup, so there `damage` is raised by healing pickups.
constexpr RecordLayout kWindowDamage{{F::setCountdown, F::damage}, F::damage};
// Used by missions 22 and 24, whose windows are broken by different events: AnyHealthPickup in the
// first, HealingPickup in the second. Both raise healthCount, so the field alone doesn't tell
// whether a pickup used up at full health counted.
constexpr RecordLayout kWindowHealth{{F::setCountdown, F::healthCount}, F::healthCount};
// The record of these missions has a damage field as well, but only healthCount is the counter.
// Contact with an enemy therefore does not count against these windows, which AnyHealthPickup
// breaks.
constexpr RecordLayout kWindowHealthDamage{{F::setCountdown, F::healthCount, F::damage},
                                           F::healthCount};
// The spelling poweupsCount is the name the records use, so it has to stay the same here, in the
// enum and in RecordFieldName.
constexpr RecordLayout kWindowPowerups{{F::setCountdown, F::poweupsCount}, F::poweupsCount};
// For upgrade challenges, which are counted in the hangar and not during a run. Even fields[0] is
// None here, so code that takes the target from the record must check for None first and use
// ChallengeDef::target instead.
constexpr RecordLayout kNoFields{};

// Goes together with ship 0 in the table. A row that names a ship from 1 to 5 needs one of the
// other rules, or the ship number would have no effect.
constexpr ShipRule kAny = ShipRule::Any;
// The usual rule for stored counts tied to a ship. In mission 10, challenge 3, stars caught with
// ship 2 add nothing to the 400 that ship 1 has to collect. The two rarer rules are written out in
// their rows: WindowRuns in mission 18 and CompletesOnly in mission 25.
constexpr ShipRule kWith = ShipRule::CountsAndCompletes;

// clang-format off
constexpr std::array<MissionDef, kMissionCount> kMissions{{
    {1, {{
        {K::StoredCount, C::StarsCaught, 0, kAny, 50, 50, "COLLECTED 50 STARS", W::Target, 0, "COLLECT 50 STARS", kStoredStars, nullptr},
        {K::StoredCount, C::EnemiesShot, 0, kAny, 150, 150, "SCORED 150", W::Target, 0, "SCORE 150", kStoredScore, nullptr},
        {K::RunCount, C::RunBosses, 0, kAny, 1, 1, "KILLED A BOSS", W::Target, 0, "KILL A BOSS", kKills, nullptr},
    }}, 200, Currency::Stars, "Reward 200 "},
    {2, {{
        {K::RunCount, C::RunMiniBosses, 0, kAny, 3, 3, "KILLED 3 MINI BOSSES", W::Target, 0, "KILL 3 MINI BOSSES", kKills, nullptr},
        {K::StoredCount, C::EnemiesShot, 0, kAny, 300, 300, "SCORED 300", W::Target, 0, "SCORE 300", kStoredScore, nullptr},
        {K::SurvivalWindow, C::EnemyContact, 0, kAny, 20, 1, "SURVIVED 20SEC WITHOUT DAMAGE", W::Fixed, 1, "SURVIVE 20 SEC WITHOUT DAMAGE", kWindowDamage, nullptr},
    }}, 250, Currency::Stars, "Reward 250 "},
    {3, {{
        {K::StoredCount, C::StarsCaught, 0, kAny, 300, 300, "COLLECTED 300 STARS", W::Target, 0, "COLLECT 300 STARS", kStoredStars, nullptr},
        {K::RunCount, C::RunBosses, 0, kAny, 2, 2, "KILLED 2 BOSSES IN SINGLE LIFE", W::Fixed, 2, "KILL 2 BOSSES IN A SINGLE LIFE", kKills, nullptr},
        {K::SurvivalWindow, C::HealingPickup, 0, kAny, 120, 1, "SURVIVED 2MIN WITHOUT TAKING HEALTH", W::Fixed, 1, "SURVIVE 2 MIN WITHOUT TAKING HEALTH", kWindowDamage, nullptr},
    }}, 10, Currency::Gems, "Reward 10 "},
    {4, {{
        {K::RunCount, C::RunMiniBosses, 0, kAny, 3, 3, "KILLED 3 MINI BOSSS IN SINGLE LIFE", W::Target, 0, "KILL 3 MINI BOSSES IN A SINGLE LIFE", kKills, nullptr},
        {K::StoredCount, C::EnemiesShot, 0, kAny, 800, 800, "SCORED 800", W::Target, 0, "SCORE 800", kStoredScore, nullptr},
        {K::UpgradeCount, C::ShipUpgradeCycle, 0, kAny, 1, 1, "SHIP UPGRADED ONCE", W::Fixed, 1, "UPGRADE A SHIP ONCE", kNoFields, nullptr},
    }}, 300, Currency::Stars, "Reward 300 "},
    {5, {{
        {K::StoredCount, C::StarsCaught, 0, kAny, 400, 400, "COLLECTED 400 STARS", W::Target, 0, "COLLECT 400 STARS", kStoredStars, nullptr},
        {K::RunCount, C::RunScore, 0, kAny, 400, 1, "SCORED 400 IN SINGLE LIFE", W::Fixed, 1, "SCORE 400 IN A SINGLE LIFE", kRunScore, nullptr},
        {K::SurvivalWindow, C::PowerupTaken, 0, kAny, 120, 1, "SURVIVED 2MIN WITH OUT TAKING POWERUP", W::Fixed, 1, "SURVIVE 2 MIN WITHOUT TAKING A POWERUP", kWindowPowerups, nullptr},
    }}, 15, Currency::Gems, "Reward 15 "},
    {6, {{
        {K::StoredCount, C::MiniBossesShot, 0, kAny, 20, 20, "KILLED 20 MINI BOSSES", W::CountReached, 0, "KILL 20 MINI BOSSES", kKills, nullptr},
        {K::StoredCount, C::EnemiesShot, 0, kAny, 1000, 1000, "SCORED 1000", W::Target, 0, "SCORE 1000", kStoredScore, nullptr},
        {K::SurvivalWindow, C::EnemyContact, 0, kAny, 20, 1, "SURVIVED 20SEC WITHOUT TAKING DAMAGE", W::Fixed, 1, "SURVIVE 20 SEC WITHOUT TAKING DAMAGE", kWindowDamage, nullptr},
    }}, 400, Currency::Stars, "Reward 400 "},
    {7, {{
        {K::StoredCount, C::BossesDefeated, 0, kAny, 3, 3, "KILLED 3 BOSSES IN SINGLE LIFE", W::Target, 0, "KILL 3 BOSSES", kKills, nullptr},
        {K::StoredCount, C::StarsCaught, 0, kAny, 600, 600, "COLLECTED 600 STARS", W::Target, 0, "COLLECT 600 STARS", kStoredStars, nullptr},
        {K::UpgradeCount, C::ShipUpgradeCycle, 0, kAny, 2, 1, "UPGRADED SHIP TWICE", W::Fixed, 1, "UPGRADE A SHIP TWICE", kNoFields, nullptr},
    }}, 500, Currency::Stars, "Reward 500 "},
    {8, {{
        {K::RunCount, C::RunMiniBosses, 0, kAny, 8, 1, "KILLED 8 MINI BOSSES IN SINGLE LIFE", W::Fixed, 1, "KILL 8 MINI BOSSES IN A SINGLE LIFE", kKills, nullptr},
        {K::StoredCount, C::EnemiesShot, 0, kAny, 1200, 1200, "SCORED 1200", W::Target, 0, "SCORE 1200", kStoredScore, nullptr},
        {K::SurvivalWindow, C::AnyHealthPickup, 0, kAny, 120, 1, "SURVIVED 2MIN WITHOUT TAKING HEALTH POWERUP", W::Fixed, 1, "SURVIVE 2 MIN WITHOUT TAKING A HEALTH POWERUP", kWindowHealthDamage, nullptr},
    }}, 25, Currency::Gems, "Reward 25 "},
    {9, {{
        {K::StoredCount, C::BossesDefeated, 0, kAny, 10, 10, "KILLED 10 BOSSES", W::Target, 0, "KILL 10 BOSSES", kKills, nullptr},
        {K::SurvivalWindow, C::EnemyContact, 0, kAny, 60, 1, "SURVIVED 60SEC WITHOUT  DAMAGE", W::Fixed, 1, "SURVIVE 60 SEC WITHOUT DAMAGE", kWindowDamage, nullptr},
        {K::RunCount, C::RunStars, 0, kAny, 250, 1, "COLLECTED 250 STARS IN SINGLE LIFE", W::Fixed, 1, "COLLECT 250 STARS IN A SINGLE LIFE", kRunStars, nullptr},
    }}, 500, Currency::Stars, "Reward 500 "},
    {10, {{
        {K::StoredCount, C::MiniBossesShot, 0, kAny, 24, 24, "KILLED 24 MINI BOSSES", W::CountReached, 0, "KILL 24 MINI BOSSES", kKills, nullptr},
        {K::SurvivalWindow, C::AnyHealthPickup, 0, kAny, 240, 1, "SURVIVED 4MINS WITH PICKING HEALTH POWERUP", W::Fixed, 1, "SURVIVE 4 MIN WITHOUT PICKING A HEALTH POWERUP", kWindowHealthDamage, nullptr},
        {K::StoredCount, C::StarsCaught, 1, kWith, 400, 400, "COLLECTED 400 STARS WITH VANGAURD SHIP", W::Target, 0, "COLLECT 400 STARS WITH THE VANGAURD SHIP", kStoredStars, nullptr},
    }}, 600, Currency::Stars, "Reward 600 "},
    {11, {{
        {K::StoredCount, C::EnemiesShot, 3, kWith, 1000, 1000, "SCORED 1000 WITH TERMITE SHIP", W::CountReached, 0, "SCORE 1000 WITH THE TERMITE SHIP", kStoredScore, nullptr},
        {K::RunCount, C::OwnBossCounter, 0, kAny, 5, 1, "KILLED 5 BOSSES IN SINGLE LIFE", W::Fixed, 1, "KILL 5 BOSSES IN A SINGLE LIFE", kKills, nullptr},
        {K::SurvivalWindow, C::EnemyContact, 0, kAny, 60, 1, "SURVIVED 60SEC WITHOUT DAMAGE", W::Fixed, 1, "SURVIVE 60 SEC WITHOUT DAMAGE", kWindowDamage, nullptr},
    }}, 30, Currency::Gems, "Reward 30 "},
    {12, {{
        {K::SurvivalWindow, C::AnyHealthPickup, 0, kAny, 240, 1, "SURVIVED 4 MINS WITHOUT PICKING ANY HEALTH POWERUP", W::Fixed, 1, "SURVIVE 4 MIN WITHOUT PICKING ANY HEALTH POWERUP", kWindowHealthDamage, nullptr},
        {K::UpgradeCount, C::MissionUpgradeCounter, 0, kAny, 4, 4, "UPGRADED SHIP FOR 4 TIMES", W::Fixed, 4, "UPGRADE SHIPS 4 TIMES", kNoFields, "12thMissionUpgradeCount"},
        {K::StoredCount, C::MiniBossesShot, 0, kAny, 30, 30, "KILLED 30 MINI BOSSES", W::Target, 0, "KILL 30 MINI BOSSES", kKills, nullptr},
    }}, 700, Currency::Stars, "Reward 700 "},
    {13, {{
        {K::StoredCount, C::BossesDefeated, 2, kWith, 10, 10, "KILLED 10 BOSSES WITH PHEONIX SHIP", W::Target, 0, "KILL 10 BOSSES WITH THE PHEONIX SHIP", kKills, nullptr},
        {K::StoredCount, C::EnemiesShot, 0, kAny, 2000, 2000, "SCORED 2000", W::CountReached, 0, "SCORE 2000", kStoredScore, nullptr},
        {K::SurvivalWindow, C::EnemyContact, 0, kAny, 90, 1, "SURVIVED 90SEC WITHOUT TAKING DAMAGE", W::Fixed, 1, "SURVIVE 90 SEC WITHOUT TAKING DAMAGE", kWindowDamage, nullptr},
    }}, 700, Currency::Stars, "Reward 700 "},
    {14, {{
        {K::RunCount, C::RunMiniBosses, 0, kAny, 40, 1, "KILLED 40 MINI BOSSES IN SINGLE LIFE", W::Target, 0, "KILL 40 MINI BOSSES IN A SINGLE LIFE", kKills, nullptr},
        {K::StoredCount, C::StarsCaught, 0, kAny, 700, 700, "COLLECTED 700 STARS", W::Target, 0, "COLLECT 700 STARS", kStoredStars, nullptr},
        {K::SurvivalWindow, C::AnyHealthPickup, 0, kAny, 300, 1, "SURVIVED 5MIN WITHOUT TAKING HEALTH POWERUP", W::Fixed, 1, "SURVIVE 5 MIN WITHOUT TAKING A HEALTH POWERUP", kWindowHealthDamage, nullptr},
    }}, 30, Currency::Gems, "Reward 30 "},
    {15, {{
        {K::UpgradeCount, C::MissionUpgradeCounter, 0, kAny, 5, 5, "UPGRADED SHIP 5 TIMES", W::Fixed, 5, "UPGRADE SHIPS 5 TIMES", kNoFields, "15thMissionUpgradeCount"},
        {K::RunCount, C::RunBosses, 0, kAny, 5, 1, "KILLED 5 BOSSES IN SINGLE LIFE", W::Fixed, 1, "KILL 5 BOSSES IN A SINGLE LIFE", kKills, nullptr},
        {K::StoredCount, C::EnemiesShot, 5, kWith, 1200, 1200, "SCORED 1200 WITH JUGGARNAUT", W::Target, 0, "SCORE 1200 WITH THE JUGGARNAUT SHIP", kStoredScore, nullptr},
    }}, 800, Currency::Stars, "Reward 800 "},
    {16, {{
        {K::StoredCount, C::BossesDefeated, 4, kWith, 10, 10, "KILLED 10 BOSSES WITH SPARROW SHIP", W::Target, 0, "KILL 10 BOSSES WITH THE SPARROW SHIP", kKills, nullptr},
        {K::SurvivalWindow, C::EnemyContact, 0, kAny, 90, 1, "SURVIVED 90SEC WITHOUT TAKING DAMAGE", W::Fixed, 1, "SURVIVE 90 SEC WITHOUT TAKING DAMAGE", kWindowDamage, nullptr},
        {K::UpgradeCount, C::MissionUpgradeCounter, 0, kAny, 6, 6, "UPGRADED SHIP 6 TIMES", W::Fixed, 6, "UPGRADE SHIPS 6 TIMES", kNoFields, "16thMissionUpgradeCount"},
    }}, 800, Currency::Stars, "Reward 800 "},
    {17, {{
        {K::StoredCount, C::MiniBossesShot, 0, kAny, 50, 50, "KILLED 50 MINI BOSSES", W::Target, 0, "KILL 50 MINI BOSSES", kKills, nullptr},
        {K::SurvivalWindow, C::PowerupTaken, 0, kAny, 300, 1, "SURVIVED 5MIN WITHOUT TAKING POWERUP", W::Fixed, 1, "SURVIVE 5 MIN WITHOUT TAKING A POWERUP", kWindowPowerups, nullptr},
        {K::RunCount, C::OwnStarCounter, 0, kAny, 300, 1, "COLLECTED 300 STARS IN SINGLE LIFE", W::Fixed, 1, "COLLECT 300 STARS IN A SINGLE LIFE", kOwnStars, nullptr},
    }}, 800, Currency::Stars, "Reward 800 "},
    {18, {{
        {K::RunCount, C::RunScore, 0, kAny, 700, 1, "SCORED 700 IN SINGLE LIFE", W::Fixed, 1, "SCORE 700 IN A SINGLE LIFE", kRunScore, nullptr},
        {K::StoredCount, C::BossesDefeated, 0, kAny, 12, 12, "KILLED 12 BOSSES", W::Target, 0, "KILL 12 BOSSES", kKills, nullptr},
        {K::SurvivalWindow, C::EnemyContact, 3, ShipRule::WindowRuns, 90, 1, "SURVIVED 90SEC WITH TERMITE SHIP WITHOUT DAMAGE", W::Fixed, 1, "SURVIVE 90 SEC WITH THE TERMITE SHIP WITHOUT DAMAGE", kWindowDamage, nullptr},
    }}, 35, Currency::Gems, "Reward 35 "},
    {19, {{
        {K::RunCount, C::RunMiniBosses, 0, kAny, 10, 10, "KILLED 10 MINI BOSSES", W::Target, 0, "KILL 10 MINI BOSSES IN A SINGLE LIFE", kKills, nullptr},
        {K::UpgradeCount, C::MissionUpgradeCounter, 0, kAny, 8, 8, "UPGRADE SHIP 8 TIMES", W::Fixed, 8, "UPGRADE SHIPS 8 TIMES", kNoFields, "19thMissionUpgradeCount"},
        {K::StoredCount, C::StarsCaught, 0, kAny, 800, 800, "COLLECTED 800 STARS", W::Target, 0, "COLLECT 800 STARS", kStoredStars, nullptr},
    }}, 900, Currency::Stars, "Reward 900 "},
    {20, {{
        {K::SurvivalWindow, C::AnyHealthPickup, 0, kAny, 300, 1, "SURVIVED 5MIN WITHOUT TAKING HEALTH", W::Fixed, 1, "SURVIVE 5 MIN WITHOUT TAKING HEALTH", kWindowHealthDamage, nullptr},
        {K::StoredCount, C::BossesDefeated, 5, kWith, 14, 14, "KILLED 14 BOSSES WITH JUGGARNAUT SHIP", W::Target, 0, "KILL 14 BOSSES WITH THE JUGGARNAUT SHIP", kKills, nullptr},
        {K::StoredCount, C::EnemiesShot, 0, kAny, 1600, 1600, "SCORED 1600", W::CountReached, 0, "SCORE 1600", kStoredScore, nullptr},
    }}, 900, Currency::Stars, "Reward 900 "},
    {21, {{
        {K::StoredCount, C::StarsCaught, 4, kWith, 1000, 1000, "COLLECTED 1000 STARS WITH SPARROW", W::Target, 0, "COLLECT 1000 STARS WITH THE SPARROW SHIP", kStoredStars, nullptr},
        {K::SurvivalWindow, C::EnemyContact, 0, kAny, 90, 1, "SURVIVED 90SEC WITHOUT DAMAGE", W::Fixed, 1, "SURVIVE 90 SEC WITHOUT DAMAGE", kWindowDamage, nullptr},
        {K::RunCount, C::RunMiniBosses, 0, kAny, 11, 11, "KILLED 11 MINI BOSSES", W::CountReached, 0, "KILL 11 MINI BOSSES IN A SINGLE LIFE", kKills, nullptr},
    }}, 40, Currency::Gems, "Reward 40 "},
    {22, {{
        {K::SurvivalWindow, C::AnyHealthPickup, 0, kAny, 300, 1, "SURVIVED 5MIN WITHOUT TAKING POWERUP", W::Fixed, 1, "SURVIVE 5 MIN WITHOUT TAKING A HEALTH POWERUP", kWindowHealth, nullptr},
        {K::UpgradeCount, C::MissionUpgradeCounter, 0, kAny, 10, 10, "UPGRADED SHIP 10 TIMES", W::Fixed, 10, "UPGRADE SHIPS 10 TIMES", kNoFields, "22ndMissionUpgradeCount"},
        {K::RunCount, C::RunBosses, 0, kAny, 6, 1, "KILLED 6 BOSSES IN SINGLE LIFE", W::Fixed, 1, "KILL 6 BOSSES IN A SINGLE LIFE", kKills, nullptr},
    }}, 1000, Currency::Stars, "Reward 1000 "},
    {23, {{
        // The text names the TERMITE, ship 3, so the boss defeats count and complete with it.
        {K::StoredCount, C::BossesDefeated, 3, kWith, 16, 16, "KILLED 16 BOSSES WITH TERMITE SHIP", W::Target, 0, "KILL 16 BOSSES WITH THE TERMITE SHIP", kKills, nullptr},
        {K::SurvivalWindow, C::EnemyContact, 0, kAny, 90, 1, "SURVIVED 90SEC WITHOUT  DAMAGE", W::Fixed, 1, "SURVIVE 90 SEC WITHOUT DAMAGE", kWindowDamage, nullptr},
        {K::StoredCount, C::EnemiesShot, 0, kAny, 2400, 2400, "SCORED 2400", W::CountReached, 0, "SCORE 2400", kStoredScore, nullptr},
    }}, 1000, Currency::Stars, "Reward 1000 "},
    {24, {{
        {K::SurvivalWindow, C::HealingPickup, 0, kAny, 300, 1, "SURVIVED 5MIN WITHOUT TAKING HEALTH", W::Fixed, 1, "SURVIVE 5 MIN WITHOUT TAKING HEALTH", kWindowHealth, nullptr},
        {K::RunCount, C::RunMiniBosses, 0, kAny, 12, 1, "KILLED 12 MINI BOSSES IN SINGLE LIFE", W::Fixed, 1, "KILL 12 MINI BOSSES IN A SINGLE LIFE", kKills, nullptr},
        {K::StoredCount, C::StarsCaught, 0, kAny, 800, 800, "COLLECTED 800 STARS", W::Target, 0, "COLLECT 800 STARS", kStoredStars, nullptr},
    }}, 1000, Currency::Stars, "Reward 1000 "},
    {25, {{
        {K::StoredCount, C::EnemiesShot, 5, ShipRule::CompletesOnly, 2000, 2000, "SCORED 2000 WITH JUGGARNAUT", W::Target, 0, "SCORE 2000, FINISH WITH THE JUGGARNAUT SHIP", kStoredScore, nullptr},
        {K::RunCount, C::RunStars, 0, kAny, 400, 1, "COLLECTED 400 STARS IN SINGLE LIFE", W::Fixed, 1, "COLLECT 400 STARS IN A SINGLE LIFE", kRunStars, nullptr},
        {K::UpgradeCount, C::MissionUpgradeCounter, 0, kAny, 10, 10, "UPGRADED SHIP 10 TIMES", W::Fixed, 10, "UPGRADE SHIPS 10 TIMES", kNoFields, "25thMissionUpgradeCount"},
    }}, 50, Currency::Gems, "Reward 50 "},
}};
// clang-format on

constexpr std::array<MissionUpgradeCounterDef, 6> kUpgradeCounters{{
    {"12thMissionUpgradeCount", 11},
    {"15thMissionUpgradeCount", 14},
    {"16thMissionUpgradeCount", 15},
    {"19thMissionUpgradeCount", 18},
    {"22ndMissionUpgradeCount", 21},
    {"25thMissionUpgradeCount", 24},
}};

// The position is the ship number minus 1, and the digit in the key follows the position: ship 1
// has UpCount without a digit, ship 2 has UpCount1 and ship 5 has UpCount4. Reordering the entries
// would assign saved counts to other ships.
constexpr std::array<const char*, 5> kShipUpgradeCounts{"UpCount", "UpCount1", "UpCount2",
                                                        "UpCount3", "UpCount4"};

}  // namespace

// The reference points to static data and stays valid for the whole program, so callers may keep
// it. Index 4 gives the mission whose number is 5.
const MissionDef& MissionDefinition(int index) {
    // A negative index turns into a very large size_t, so at() throws std::out_of_range for -1
    // just as it does for 25. Callers with an unchecked index, such as one read from storage,
    // should ask IsMissionIndex first.
    return kMissions.at(static_cast<size_t>(index));
}

// Each gate is the mission just before the one that uses the counter: the counter of mission 12
// has gate 11, so upgrades made before mission 11 is complete don't count towards its target of 4.
// The keys are repeated as upgradeKey in the mission rows, and both spellings must agree or the
// challenge would read a counter that is not raised.
const std::array<MissionUpgradeCounterDef, 6>& MissionUpgradeCounters() {
    return kUpgradeCounters;
}

// Read for ShipUpgradeCycle, where a single ship has to reach the target. With the target of 2 in
// mission 7, counts of 1 and 1 on two ships leave the challenge open, while 2 on one ship meets
// it.
const std::array<const char*, 5>& ShipUpgradeCountKeys() {
    return kShipUpgradeCounts;
}

// Returns string literals, so the pointer never needs freeing. The switch has no default on
// purpose of coverage: a compiler that checks enum switches can then report a field added to
// RecordField but not named here.
const char* RecordFieldName(RecordField f) {
    switch (f) {
        case F::None:
            return "";
        case F::starsAmount:
            return "starsAmount";
        case F::collectedStars:
            return "collectedStars";
        case F::runningStars:
            return "runningStars";
        case F::setScore:
            return "setScore";
        case F::scoredAmount:
            return "scoredAmount";
        case F::runningScore:
            return "runningScore";
        case F::killAmount:
            return "killAmount";
        case F::diedBoss:
            return "diedBoss";
        case F::setCountdown:
            return "setCountdown";
        case F::damage:
            return "damage";
        case F::healthCount:
            return "healthCount";
        case F::poweupsCount:
            return "poweupsCount";
    }
    // Reached only by a value outside the enumerators, which a cast from an integer can produce;
    // it is then treated like None.
    return "";
}

// Takes numbers, not indexes, and checks neither: mission index 9 with challenge position 2 must
// be passed as 10 and 3, giving M10CHALLENGE3. Passing the index unchanged would silently address
// the mission before.
std::string ProgressKey(int n, int k) {
    return "M" + std::to_string(n) + "CHALLENGE" + std::to_string(k);
}
// Differs from the progress key only by "C_", as in M10C_CHALLENGE3, but holds a text where the
// progress key holds an int, so the two must not be mixed up when reading or writing.
std::string ChallengeMarkerKey(int n, int k) {
    return "M" + std::to_string(n) + "C_CHALLENGE" + std::to_string(k);
}
std::string MissionCompletedKey(int n) {
    // The upper bound is strict, so 24 gives MISSION24COMPLETED while 25, 0 and negative numbers
    // give an empty string. Callers have to test for that before using the result as a key. The
    // upgrade counter gates end at 24, so each of them has a key.
    return n >= 1 && n < kMissionCount ? "MISSION" + std::to_string(n) + "COMPLETED" : "";
}
// Covers mission 25 too, unlike MissionCompletedKey. The result is also the beginning of other
// keys, M1 of both M10 and M1CHALLENGE1, so keys must be compared whole and not by prefix.
std::string BoardCompletedKey(int n) {
    return "M" + std::to_string(n);
}
// Kept apart from the completion keys, so a mission can be complete with its reward still
// unclaimed. Its value is kClaimedMarker, and comparing it with kCompletedMarker would never
// match.
std::string RewardClaimedKey(int n) {
    return "mReward" + std::to_string(n);
}
