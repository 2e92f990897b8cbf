/*
 * Tracks one mission during a gameplay run. The static currentMission chooses it, and a value
 * outside 0 to 24 means a run without a mission. Awake loads the stored counts, and Start then
 * launches ChallengeRoutine, which tests the open challenges every frame until all three are done.
 * Gameplay events arrive through RecordMissionEvent and only raise counters in the mission's
 * record; TestChallenge later compares these, or the run's shared values, with the targets.
 * CompleteChallenge saves a marker, the same one the menu board reads and writes, so progress
 * passes between the two through the store.
 */
#include "missions/mission_manager.h"

#include <algorithm>
#include <limits>

#include "core/game_manager.h"
#include "core/pause_menu.h"
#include "core/safe_int.h"
#include "platform/engine/game_object.h"
#include "platform/engine/time.h"
#include "platform/engine/world.h"
#include "platform/prefs/current.h"
#include "platform/ui/widgets.h"

REGISTER_COMPONENT(MissionManager);

void TextHolder::Reflect(reflect::Builder<TextHolder>& b) {
    b.field("txt_Challenge1", &TextHolder::txt_Challenge1)
        .field("txt_Challenge2", &TextHolder::txt_Challenge2)
        .field("txt_Challenge3", &TextHolder::txt_Challenge3)
        .field("txt_header", &TextHolder::txt_header);
}

void ProgressHolder::Reflect(reflect::Builder<ProgressHolder>& b) {
    b.field("txt_Progress1", &ProgressHolder::txt_Progress1)
        .field("txt_Progress2", &ProgressHolder::txt_Progress2)
        .field("txt_Progress3", &ProgressHolder::txt_Progress3);
}

void MissionManager::Reflect(reflect::Builder<MissionManager>& b) {
    b.shared("instance", &MissionManager::instance)
        .shared("currentMission", &MissionManager::currentMission);
// For each mission number this registers the completion flag, the record and a routine named like
// "M1CHALLENGES", so all three follow the one list of numbers.
#define MISSION_REFLECT(n)                                                    \
    b.field("Mission" #n "Completed", &MissionManager::Mission##n##Completed) \
        .field("mission" #n, &MissionManager::mission##n)                     \
        .routine("M" #n "CHALLENGES", &MissionManager::MChallenges<n>);
    MISSION_NUMBERS(MISSION_REFLECT)
#undef MISSION_REFLECT
    b.field("textHolder", &MissionManager::textHolder)
        .field("missionContent", &MissionManager::missionContent)
        .field("challengeFinished", &MissionManager::challengeFinished)
        .field("txt_challengefinished", &MissionManager::txt_challengefinished)
        .field("missionFinishedUI", &MissionManager::missionFinishedUI)
        .field("progressHolder", &MissionManager::progressHolder)
        .field("overMission", &MissionManager::overMission)
        .field("overTextHolder", &MissionManager::overTextHolder)
        .field("overProgressHolder", &MissionManager::overProgressHolder)
        .method("MISSIONS", &MissionManager::MISSIONS)
        .method("RecordMissionEvent", &MissionManager::RecordMissionEvent)
        .method("Pause", &MissionManager::Pause)
        .method("Resume", &MissionManager::Resume)
        .method("ToMissions", &MissionManager::ToMissions)
        .routine("MissionContentDisplay", &MissionManager::MissionContentDisplay)
        .routine("ChallengeFinishedPopUp", &MissionManager::ChallengeFinishedPopUp);
}

namespace {

void Show(engine::ObjectRef object, bool shown) {
    if (object) object->SetActive(shown);
}

void SetText(engine::ObjectRef object, const std::string& text) {
    if (auto* t = object ? object->GetComponent<ui::Text>() : nullptr) t->text = text;
}

// Ship s is flown; ship 1 also when no ship was ever selected.
bool ShipFlown(int ship) {
    return GameManager::savedPlayer == ship || (ship == 1 && GameManager::savedPlayer == 0);
}

// Whether the challenge's events count with the ship flown now.
bool EventsCount(const ChallengeDef& c) {
    // The two ship rules differ here: under CountsAndCompletes an event with another ship is lost,
    // while under CompletesOnly it is counted and just the completion waits for the right ship.
    return c.shipRule != ShipRule::CountsAndCompletes || ShipFlown(c.ship);
}

bool MayComplete(const ChallengeDef& c) {
    // WindowRuns is not a condition for completing; TestChallenge holds the window still while
    // another ship is flown.
    bool needsShip =
        c.shipRule == ShipRule::CountsAndCompletes || c.shipRule == ShipRule::CompletesOnly;
    return !needsShip || ShipFlown(c.ship);
}

bool IsCountedBy(Counted counted, MissionEventKind kind) {
    using E = MissionEventKind;
    // Several counted things can share one event, because they differ in where the count lives or
    // how it is judged, not in what raises it.
    switch (counted) {
        case Counted::StarsCaught:
        case Counted::OwnStarCounter:
            return kind == E::StarCaught;
        case Counted::EnemiesShot:
            return kind == E::EnemyShot;
        case Counted::MiniBossesShot:
            return kind == E::MiniBossShot;
        case Counted::BossesDefeated:
        case Counted::OwnBossCounter:
            return kind == E::BossDefeated;
        case Counted::EnemyContact:
            return kind == E::EnemyContact;
        case Counted::PowerupTaken:
            return kind == E::PowerupTaken;
        case Counted::HealingPickup:
            return kind == E::HealthPickupHealed;
        case Counted::AnyHealthPickup:
            // A pickup used up at full health breaks this window but not the HealingPickup one.
            return kind == E::HealthPickupHealed || kind == E::HealthPickupAtFull;
        default:
            return false;  // run counts of the run's shared values, upgrade counts
    }
}

// Counts whose progress key follows every counted event.
bool StoredOnEvent(const ChallengeDef& c) {
    // OwnBossCounter is a run count that is saved all the same: its key follows the current run,
    // although the counter itself starts from 0 with each run.
    return c.kind == ChallengeKind::StoredCount || c.counted == Counted::OwnBossCounter;
}

// The value a run count compares with its target.
int64_t RunQuantity(const ChallengeDef& c, MissionRecordData& record) {
    switch (c.counted) {
        case Counted::RunBosses:
            return GameManager::bosseskilled;
        case Counted::RunMiniBosses:
            return GameManager::minibosseskilled;
        case Counted::RunScore:
            return GameManager::score;
        case Counted::RunStars:
            return GameManager::StarsNow;
        default:
            return record.Int(c.record.counter);  // the own counters of missions 11, 17
    }
}

int64_t UpgradeCounter(const ChallengeDef& c) {
    prefs::Store& store = prefs::Current();
    // Counters other than the per-ship ones have a key of their own; a missing key reads as 0.
    if (c.counted != Counted::ShipUpgradeCycle) return store.GetInt(c.upgradeKey, 0);
    // Starts at the lowest value so that the first key read replaces it. The result is the highest
    // single ship, not a sum: counts of 2, 0, 5, 1 and 0 give 5.
    int64_t best = std::numeric_limits<int64_t>::min();
    for (const char* key : ShipUpgradeCountKeys())
        best = std::max<int64_t>(best, store.GetInt(key, 0));
    return best;
}

int ClampToInt(int64_t v) {
    // A plain cast of a count too large for an int would not keep its value; with a 32-bit int,
    // 3000000000 is stored as 2147483647.
    return static_cast<int>(
        std::clamp<int64_t>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

int WrittenValue(const ChallengeDef& c, int target, int64_t countReached) {
    // With a target of 10 and 12 reached, Target stores 10, CountReached stores 12, and Fixed
    // stores the catalogue's writtenValue whatever was reached.
    switch (c.written) {
        case Written::Target:
            return target;
        case Written::CountReached:
            return ClampToInt(countReached);
        case Written::Fixed:
            return c.writtenValue;
    }
    return c.writtenValue;
}

bool HasField(const ChallengeDef& c, RecordField f) {
    // Slots a challenge does not use hold RecordField::None, so asking for a real field finds it
    // only where the layout lists it.
    return std::find(c.record.fields.begin(), c.record.fields.end(), f) != c.record.fields.end();
}

}  // namespace

// ---- records ----------------------------------------------------------------------------------

MissionRecordData& MissionManager::Record(int index) {
    switch (index + 1) {
#define MISSION_RECORD_CASE(n) \
    case n:                    \
        return mission##n;
        MISSION_NUMBERS(MISSION_RECORD_CASE)
#undef MISSION_RECORD_CASE
    }
    static MissionRecordData none;  // callers check the index; this only keeps them safe
    // Cleared on each call, so a value written through an earlier invalid index does not show up
    // in a later one.
    none = {};
    return none;
}

bool& MissionManager::MissionCompleted(int index) {
    switch (index + 1) {
#define MISSION_FLAG_CASE(n) \
    case n:                  \
        return Mission##n##Completed;
        MISSION_NUMBERS(MISSION_FLAG_CASE)
#undef MISSION_FLAG_CASE
    }
    static bool none;
    // Reset for the same reason as the spare record above: an invalid index should read as not
    // completed.
    none = false;
    return none;
}

// ---- creation and scene start -----------------------------------------------------------------

void MissionManager::Awake() {
    instance = this;
    // Stored counts continue from their progress keys.
    prefs::Store& store = prefs::Current();
    // This must happen before any event is recorded, because RecordMissionEvent writes the raised
    // counter back to the key. With 40 stored and nothing loaded, the next event would overwrite
    // it with 1. All missions are loaded, not just the current one.
    for (int i = 0; i < kMissionCount; ++i) {
        const MissionDef& def = MissionDefinition(i);
        for (int k = 1; k <= kChallengesPerMission; ++k) {
            const ChallengeDef& c = def.challenges[k - 1];
            if (c.kind == ChallengeKind::StoredCount)
                Record(i).Int(c.record.counter) = store.GetInt(ProgressKey(def.number, k), 0);
        }
    }
}

void MissionManager::Start() {
    // Free play arrives as 25, so the panel stays hidden and MISSIONS returns without starting a
    // routine.
    Show(overMission, IsMissionIndex(currentMission));
    MISSIONS(currentMission);
}

void MissionManager::Update() {
    if (!IsMissionIndex(currentMission)) return;
    // Progress texts are built only for a panel that is really visible, parents included, since
    // this runs every frame.
    if (missionContent && missionContent->activeInHierarchy()) ShowProgress(progressHolder);
    if (overMission && overMission->activeInHierarchy()) ShowProgress(overProgressHolder);
}

void MissionManager::ShowProgress(const ProgressHolder& texts) {
    SetText(texts.txt_Progress1, ChallengeProgress(1));
    SetText(texts.txt_Progress2, ChallengeProgress(2));
    SetText(texts.txt_Progress3, ChallengeProgress(3));
}

void MissionManager::MISSIONS(int index) {
    if (!IsMissionIndex(index)) return;
    // The two routines run side by side: the intro panel hides itself after five seconds while
    // tracking goes on.
    StartCoroutine(MissionContentDisplay());
    StartCoroutine(ChallengeRoutine(index));
}

// ---- the challenge routine --------------------------------------------------------------------

engine::Routine MissionManager::ChallengeRoutine(int index) {
    const MissionDef& def = MissionDefinition(index);
    MissionRecordData& record = Record(index);
    const int n = def.number;

    SetText(textHolder.txt_Challenge1, record.challenge1Name);
    SetText(textHolder.txt_Challenge2, record.challenge2Name);
    SetText(textHolder.txt_Challenge3, record.challenge3Name);
    SetText(textHolder.txt_header, "MISSION " + std::to_string(n));
    SetText(overTextHolder.txt_Challenge1, record.challenge1Name);
    SetText(overTextHolder.txt_Challenge2, record.challenge2Name);
    SetText(overTextHolder.txt_Challenge3, record.challenge3Name);
    SetText(overTextHolder.txt_header, "MISSION " + std::to_string(n));

    // A mission an earlier run completed is not completed again: a plain run from the menu
    // tracks the mission last started from the board (mission 1 after the program starts),
    // and without this every such run would open on the finished panel and pause. Its
    // challenges show as done and nothing more is counted. (A mission whose last challenge
    // was granted on the board has no run's completion yet: its run completes it once.)
    if (CompletedByEarlierRun(n)) {
        // Setting the flags is enough to stop the rest: RecordMissionEvent passes over completed
        // challenges and ChallengeProgress answers "DONE". Returning here skips both the finished
        // panel and the pause.
        for (int k = 1; k <= kChallengesPerMission; ++k) record.ChallengeCompleted(k) = true;
        co_return;
    }

    // The first step runs while the scene starts, before any game time has passed.
    float frameTime = 0;
    for (;;) {
        // Checked at the top of the loop, so when the last challenge is completed by a test, its
        // marker is saved and its pop-up started first, and the mission finishes on the next
        // frame.
        if (record.challenge1Completed && record.challenge2Completed &&
            record.challenge3Completed) {
            MissionCompleted(index) = true;
            // Mission 25 has an empty key, so nothing is written for it; CompletedByEarlierRun
            // uses the board's key in its place.
            if (std::string key = MissionCompletedKey(n); !key.empty())
                prefs::Current().SetString(key, kCompletedMarker);
            Show(missionFinishedUI, true);
            // The call is made by name, and Resume and ToMissions cancel it by the same name, so
            // the three strings must match.
            Invoke("Pause", 1.f);
            co_return;
        }
        if (!MissionCompleted(index)) {
            prefs::Store& store = prefs::Current();
            // Markers are taken over before any test, so a challenge finished in an earlier run or
            // granted on the board is not completed again with a second pop-up.
            for (int k = 1; k <= kChallengesPerMission; ++k)
                if (store.GetString(ChallengeMarkerKey(n, k)) == kCompletedMarker)
                    record.ChallengeCompleted(k) = true;
            for (int k = 1; k <= kChallengesPerMission; ++k)
                if (!record.ChallengeCompleted(k)) TestChallenge(index, k, frameTime);
        }
        co_await engine::NextFrame{};
        // Read after the wait, so it is the length of the frame now running; survival windows
        // subtract it.
        frameTime = engine::Time::deltaTime;
    }
}

bool MissionManager::CompletedByEarlierRun(int n) {
    prefs::Store& store = prefs::Current();
    // Three markers alone are not enough. Without the completion key checked below, the mission
    // still has its finish to come, and the answer is false.
    for (int k = 1; k <= kChallengesPerMission; ++k)
        if (store.GetString(ChallengeMarkerKey(n, k)) != kCompletedMarker) return false;
    // Mission 25 writes no completion key; a run of it counts as done once the board has
    // marked it complete (the board then starts runs without a mission).
    std::string key = MissionCompletedKey(n);
    if (key.empty()) key = BoardCompletedKey(n);
    return store.GetString(key) == kCompletedMarker;
}

void MissionManager::TestChallenge(int index, int k, float frameTime) {
    // In the switch below, a return leaves the challenge open for the next frame, while a break
    // leads on to the completion at the end.
    const MissionDef& def = MissionDefinition(index);
    const ChallengeDef& c = def.challenges[k - 1];
    MissionRecordData& record = Record(index);
    prefs::Store& store = prefs::Current();
    const std::string progressKey = ProgressKey(def.number, k);

    // What the run shows next to the challenge.
    if (HasField(c, RecordField::runningStars)) record.runningStars = GameManager::StarsNow;
    if (HasField(c, RecordField::runningScore)) record.runningScore = GameManager::score;

    switch (c.kind) {
        case ChallengeKind::StoredCount: {
            int32_t& count = record.Int(c.record.counter);
            // The target is read from the record's first field, not from the catalogue;
            // ChallengeProgress does the same, so the text and the test agree.
            int target = record.Int(c.record.fields[0]);
            // The count may run past the target while the wrong ship is flown. With 57 of 50 the
            // challenge waits here, and once the ship fits it stores 50 under Written::Target or
            // 57 under Written::CountReached.
            if (count < target || !MayComplete(c)) return;
            if (c.written == Written::Target) count = target;
            store.SetInt(progressKey, WrittenValue(c, target, count));
            break;
        }
        case ChallengeKind::RunCount: {
            int target = record.Int(c.record.fields[0]);
            int64_t reached = RunQuantity(c, record);
            if (reached < target) return;
            bool sharedKills =
                c.counted == Counted::RunBosses || c.counted == Counted::RunMiniBosses;
            // Bosses are counted in GameManager, so the record's own kill field is brought up to
            // the required amount here.
            if (sharedKills) record.diedBoss = record.killAmount;
            store.SetInt(progressKey, WrittenValue(c, target, reached));
            break;
        }
        case ChallengeKind::SurvivalWindow: {
            // The countdown keeps its value and no time is taken off. A break counted meanwhile
            // stays in the counter and restarts the window once the ship is flown again.
            if (c.shipRule == ShipRule::WindowRuns && !ShipFlown(c.ship)) return;  // stands still
            int32_t& breaks = record.Int(c.record.counter);
            // With 0.01 seconds left and a frame of 0.02, the countdown falls to -0.01. If nothing
            // broke the window, it is survived, set to 0, saved and then refilled below. A break
            // in that same frame means it is not survived, and it just starts over.
            record.setCountdown -= frameTime;
            // A window that has run out down to exactly 0 is survived too, not restarted.
            bool survived = record.setCountdown <= 0 && breaks <= 0;
            if (survived) {
                record.setCountdown = 0;
                store.SetInt(progressKey, WrittenValue(c, c.target, 0));
            }
            // A breaking event, or a window that ran out, starts a fresh window.
            if (breaks > 0 || record.setCountdown <= 0) {
                // With a target of 30 and 12 seconds left, one break puts the countdown back to
                // 30. Several breaks in one frame cost no more than one, because the counter is
                // cleared as a whole.
                record.setCountdown = static_cast<float>(c.target);
                breaks = 0;
            }
            if (!survived) return;
            break;
        }
        case ChallengeKind::UpgradeCount: {
            // Upgrade counters are compared with the catalogue target and read from the store on
            // every test, so no event is needed to raise them.
            if (UpgradeCounter(c) < c.target) return;
            store.SetInt(progressKey, WrittenValue(c, c.target, 0));
            break;
        }
    }
    // Set before the next pass of the routine, so the challenge is not tested again and its events
    // stop counting at once.
    record.ChallengeCompleted(k) = true;
    CompleteChallenge(def.number, k, c.completionText);
}

void MissionManager::CompleteChallenge(int n, int k, const char* text) {
    // Saved at the moment of completion, so the challenge stays done even if the run is left
    // before the mission is finished.
    prefs::Current().SetString(ChallengeMarkerKey(n, k), kCompletedMarker);
    SetText(txt_challengefinished, text);
    StartCoroutine(ChallengeFinishedPopUp());
}

// ---- progress shown in the run ---------------------------------------------------------------

namespace {

// What a challenge counts, as its progress text puts it after the numbers.
const char* UnitOf(const ChallengeDef& c) {
    switch (c.counted) {
        case Counted::StarsCaught:
        case Counted::RunStars:
        case Counted::OwnStarCounter:
            return " stars";
        case Counted::EnemiesShot:
        case Counted::RunScore:
            return " points";
        case Counted::MiniBossesShot:
        case Counted::RunMiniBosses:
            return " mini bosses";
        case Counted::BossesDefeated:
        case Counted::RunBosses:
        case Counted::OwnBossCounter:
            return " bosses";
        case Counted::ShipUpgradeCycle:
        case Counted::MissionUpgradeCounter:
            return " upgrades";
        default:
            // There is no leading blank here, unlike the other units, so a window reads "17/60s"
            // where a count reads "3/5 bosses".
            return "s";  // survival windows count seconds
    }
}

}  // namespace

std::string MissionManager::ChallengeProgress(int k) {
    // Without a mission, or with k outside 1 to 3, the text is empty.
    if (!IsMissionIndex(currentMission) || k < 1 || k > kChallengesPerMission) return "";
    const ChallengeDef& c = MissionDefinition(currentMission).challenges[k - 1];
    MissionRecordData& record = Record(currentMission);
    if (record.ChallengeCompleted(k)) return "DONE";
    int64_t reached = 0;
    int64_t target = c.target;
    switch (c.kind) {
        case ChallengeKind::StoredCount:
            reached = record.Int(c.record.counter);
            target = record.Int(c.record.fields[0]);
            break;
        case ChallengeKind::RunCount:
            reached = RunQuantity(c, record);
            target = record.Int(c.record.fields[0]);
            break;
        case ChallengeKind::SurvivalWindow:
            // Whole seconds of the current window got through so far.
            reached = static_cast<int64_t>(static_cast<float>(c.target) - record.setCountdown);
            break;
        case ChallengeKind::UpgradeCount:
            reached = UpgradeCounter(c);
            break;
    }
    // A count past its target shows as full, 57 of 50 as "50/50". The inner max keeps the upper
    // bound from falling below 0, which std::clamp does not allow.
    reached = std::clamp<int64_t>(reached, 0, std::max<int64_t>(target, 0));
    return std::to_string(reached) + "/" + std::to_string(target) + UnitOf(c);
}

// ---- events -----------------------------------------------------------------------------------

void MissionManager::RecordMissionEvent(MissionEventKind kind) {
    if (!IsMissionIndex(currentMission)) return;
    const MissionDef& def = MissionDefinition(currentMission);
    MissionRecordData& record = Record(currentMission);
    for (int k = 1; k <= kChallengesPerMission; ++k) {
        const ChallengeDef& c = def.challenges[k - 1];
        // Each challenge is judged by itself, so one event can raise more than one counter. For a
        // survival window the counter holds breaks, which TestChallenge clears.
        if (record.ChallengeCompleted(k) || !EventsCount(c) || !IsCountedBy(c.counted, kind))
            continue;
        int32_t& counter = record.Int(c.record.counter);
        counter = SaturatingAdd(counter, 1);
        // Written with every event, so a stored count is kept even if the run ends before the next
        // test. Other counters stay in the record and do not reach the store here.
        if (StoredOnEvent(c)) prefs::Current().SetInt(ProgressKey(def.number, k), counter);
    }
}

// ---- panels and controls ----------------------------------------------------------------------

engine::Routine MissionManager::MissionContentDisplay() {
    Show(missionContent, true);
    co_await engine::WaitForSeconds{5.f};
    Show(missionContent, false);
}

engine::Routine MissionManager::ChallengeFinishedPopUp() {
    Show(challengeFinished, true);
    co_await engine::WaitForSeconds{3.f};
    Show(challengeFinished, false);
}

void MissionManager::Pause() {
    // The pause menu is looked up at the moment of the call, since this may run a second after it
    // was requested; without one, nothing happens.
    if (PauseMenu* p = PauseMenu::instance.get()) p->MPause();
}

void MissionManager::Resume() {
    // A pause may still be pending from the finished mission. Left in place, it would stop the
    // game again within a second of resuming.
    CancelInvoke("Pause");
    if (PauseMenu* p = PauseMenu::instance.get()) p->MResume();
}

void MissionManager::ToMissions() {
    // Leaving also drops a pending pause, so it does not fire while the menu scene is being
    // loaded.
    CancelInvoke("Pause");
    engine::World::current->LoadScene("MainMenu");
    prefs::Current().SetInt("ToMissions", 1);
    if (GameManager* gm = GameManager::SharedInstance.get()) gm->PlayerStats();
}
