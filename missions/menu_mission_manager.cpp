/*
 * Drives the main menu's mission board from saved state: challenge markers, progress, completion
 * and claims live in the preference store, and the widgets are derived from them. MISSSIONS puts
 * one mission on the board and fills its texts and bars. Update then re-reads the markers every
 * frame and settles panels, marks and buttons, so a change in the store shows up without a call.
 * StartGame hands the mission to MissionManager through a static field before the gameplay scene
 * loads. ClaimReward pays the reward, shows the next mission and scrolls the list to it.
 */
#include "missions/menu_mission_manager.h"

#include <cmath>

#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/world.h"
#include "platform/prefs/current.h"
#include "platform/ui/widgets.h"
#include "run/safe_int.h"
#include "run/store_keys.h"

REGISTER_COMPONENT(MenuMissionManager);

void BoardMissionRecord::Reflect(reflect::Builder<BoardMissionRecord>& b) {
    b.field("challenge1name", &BoardMissionRecord::challenge1name)
        .field("challenge2name", &BoardMissionRecord::challenge2name)
        .field("challenge3name", &BoardMissionRecord::challenge3name);
}

std::string& BoardMissionRecord::ChallengeName(int k) {
    return k == 1 ? challenge1name : k == 2 ? challenge2name : challenge3name;
}

void MenuMissionManager::Reflect(reflect::Builder<MenuMissionManager>& b) {
    b.shared("instance", &MenuMissionManager::instance);
    b.field("currentMission", &MenuMissionManager::currentMission);
// The macro registers one field per mission number under the names "mission1" to "mission25",
// matching the members that the same list declares in the header.
#define BOARD_MISSION_REFLECT(n) b.field("mission" #n, &MenuMissionManager::mission##n);
    MISSION_NUMBERS(BOARD_MISSION_REFLECT)
#undef BOARD_MISSION_REFLECT
    b.field("txt_Challenge1", &MenuMissionManager::txt_Challenge1)
        .field("txt_Challenge2", &MenuMissionManager::txt_Challenge2)
        .field("txt_Challenge3", &MenuMissionManager::txt_Challenge3)
        .field("txt_Header", &MenuMissionManager::txt_Header)
        .field("buttons", &MenuMissionManager::buttons)
        .field("startButton", &MenuMissionManager::startButton)
        .field("challengeBar", &MenuMissionManager::challengeBar)
        .field("doneChallenge", &MenuMissionManager::doneChallenge)
        .field("missionsScrollBar", &MenuMissionManager::missionsScrollBar)
        .field("scrollViewValue", &MenuMissionManager::scrollViewValue)
        .field("rewardObj", &MenuMissionManager::rewardObj)
        .field("rewardClaimed", &MenuMissionManager::rewardClaimed)
        .field("rewardText", &MenuMissionManager::rewardText)
        .field("starObj", &MenuMissionManager::starObj)
        .field("gemObj", &MenuMissionManager::gemObj)
        .field("claimedStarObj", &MenuMissionManager::claimedStarObj)
        .field("claimedGemObj", &MenuMissionManager::claimedGemObj)
        .field("g_RewardTxt", &MenuMissionManager::g_RewardTxt)
        .field("rewardImage", &MenuMissionManager::rewardImage)
        .field("starSprite", &MenuMissionManager::starSprite)
        .field("gemSprite", &MenuMissionManager::gemSprite)
        .field("missionList", &MenuMissionManager::missionList)
        .field("totalStars", &MenuMissionManager::totalStars)
        .field("totalGems", &MenuMissionManager::totalGems);
    // Methods are registered by name, and the scene binds list entries to MISSSIONS, so these
    // strings must stay as they are spelled.
    b.method("MISSSIONS", &MenuMissionManager::MISSSIONS)
        .method("StartGame", &MenuMissionManager::StartGame)
        .method("ClaimReward", &MenuMissionManager::ClaimReward)
        .method("Button1Reward", &MenuMissionManager::Button1Reward)
        .method("Button2Reward", &MenuMissionManager::Button2Reward)
        .method("Button3Reward", &MenuMissionManager::Button3Reward);
    b.routine("MovePoint", &MenuMissionManager::MovePoint);
}

namespace {

// Where the list scrolls after the reward of mission 1 ... 24 is claimed: to the next one.
constexpr float kScrollAfterClaim[24] = {
    0.01125523f, 0.04920623f, 0.08251707f, 0.1233966f, 0.1607405f, 0.1828673f,
    0.223571f,   0.2704228f,  0.3180529f,  0.3752948f, 0.4157395f, 0.4705777f,
    0.5129457f,  0.5441014f,  0.5928289f,  0.6385781f, 0.7080446f, 0.7492825f,
    0.7936516f,  0.844208f,   0.8957916f,  0.9335188f, 0.9681234f, 1.0f};

// This is a mission number, to be compared with n. As an index the same mission is kMissionCount -
// 1, or 24.
constexpr int kLastMission = kMissionCount;  // mission 25: free play once complete

void Show(const engine::ObjectRef& object, bool shown) {
    // Touches the object only when its state differs, because Update asks for the same states
    // every frame. An unset reference is ignored.
    if (object && object->activeSelf() != shown) object->SetActive(shown);
}

bool Shown(const engine::ObjectRef& object) {
    return object && object->activeSelf();
}

// Writes the text only when it changes: the board refreshes some texts every frame.
void SetText(const engine::ObjectRef& object, std::string_view text) {
    auto* t = object ? object->GetComponent<ui::Text>() : nullptr;
    if (t && t->text != text) t->text.assign(text);
}

void SetInteractable(const engine::ObjectRef& object, bool on) {
    // The button is looked up through the children too, so the reference may point to a parent of
    // the actual control.
    if (auto* b = object ? object->GetComponentInChildren<ui::Button>() : nullptr)
        b->interactable = on;
}

bool IsMarked(int n, int k) {
    return prefs::Current().GetString(ChallengeMarkerKey(n, k)) == kCompletedMarker;
}

bool IsClaimed(int n) {
    return prefs::Current().GetString(RewardClaimedKey(n)) == kClaimedMarker;
}

// A balance read for adding to: a negative value (the game never writes one) counts as 0.
int Balance(const char* key) {
    return std::max(0, prefs::Current().GetInt(key, 0));
}

}  // namespace

BoardMissionRecord& MenuMissionManager::Record(int index) {
    // Case labels are mission numbers, hence index + 1. An index off the board falls back to
    // mission 1, so callers that must not change the wrong record check the index first, as
    // MISSSIONS does.
    switch (index + 1) {
#define BOARD_MISSION_CASE(n) \
    case n:                   \
        return mission##n;
        MISSION_NUMBERS(BOARD_MISSION_CASE)
#undef BOARD_MISSION_CASE
    }
    return mission1;
}

float MenuMissionManager::ScrollPositionAfterClaim(int claimed) {
    // Mission 1 reads entry 0 and mission 24 reads entry 23, which is 1, the far end. Mission 25
    // has no successor and no entry, so it gives 0 like other numbers out of range.
    return claimed >= 1 && claimed <= 24 ? kScrollAfterClaim[claimed - 1] : 0.f;
}

// ---- creation and first showing ----------------------------------------------------------

void MenuMissionManager::Awake() {
    instance = this;
}

void MenuMissionManager::Start() {
    prefs::Store& store = prefs::Current();
    totalStars = store.GetInt(store_key::kTotalStars, 0);
    totalGems = store.GetInt(store_key::kTotalGems, 0);
    // A stored mission outside the board (the game writes 1 to 24) shows the nearest one.
    int progress = store.GetInt(store_key::kBoardProgress, 0);
    // For example, a stored 30 opens index 24 and a stored -2 opens index 0, so MISSSIONS does not
    // turn the index down and leave the board unfilled.
    MISSSIONS(std::clamp(progress, 0, kMissionCount - 1));

    SetScrollBar(scrollViewValue);
    float stored = store.GetFloat(store_key::kBoardScroll, 0);
    // MovePoint writes this value back to the store, so a stored NaN or infinity is replaced by 0
    // here instead of being kept for later visits.
    scrollViewValue = std::isfinite(stored) ? engine::Clamp01(stored) : 0.f;
    StartCoroutine(MovePoint());
}

// ---- showing a mission -------------------------------------------------------------------

void MenuMissionManager::MISSSIONS(int index) {
    if (!IsMissionIndex(index)) return;
    const int n = index + 1;
    const MissionDef& def = MissionDefinition(index);
    // The descriptions come from the board's own record, while the catalogue definition supplies
    // the bar maximum.
    BoardMissionRecord& record = Record(index);
    const engine::ObjectRef* texts[] = {&txt_Challenge1, &txt_Challenge2, &txt_Challenge3};
    for (int k = 1; k <= kChallengesPerMission; ++k)
        SetText(*texts[k - 1], record.ChallengeName(k));
    SetText(txt_Header, "MISSION " + std::to_string(n));
    currentMission = index;

    prefs::Store& store = prefs::Current();
    for (int k = 1; k <= kChallengesPerMission; ++k) {
        const engine::ObjectRef& bar = challengeBar[static_cast<size_t>(k - 1)];
        if (auto* slider = bar ? bar->GetComponent<ui::Slider>() : nullptr) {
            // GrantChallenge depends on this maximum: it writes the same boardMaximum as progress,
            // which makes the bar read full.
            slider->maxValue = static_cast<float>(def.challenges[k - 1].boardMaximum);
            slider->value = static_cast<float>(store.GetInt(ProgressKey(n, k), 0));
        }
    }
    // Follows every mission shown, including one the player merely looks at. Start reopens the
    // board from kBoardProgress instead, which ClaimReward moves on.
    store.SetInt(store_key::kPresentMission, index);

    // Mission 4 opens once the key of mission 3 reads "COMPLETED"; claiming the reward of mission
    // 3 is not required. Mission 1 has no predecessor and is tested first, so no key for mission 0
    // is asked for.
    const bool unlocked = n == 1 || store.GetString(BoardCompletedKey(n - 1)) == kCompletedMarker;
    Show(startButton, unlocked);
    for (const engine::ObjectRef& skip : buttons) SetInteractable(skip, unlocked);
    // No mission has index -1, so Update may log the completion again for this new showing.
    loggedComplete_ = -1;
}

bool MenuMissionManager::ShownMissionComplete() const {
    // Completion is judged from the stored markers and not from what the widgets show, so
    // ClaimReward does not depend on Update having run since the last change.
    if (!IsMissionIndex(currentMission)) return false;
    const int n = currentMission + 1;
    for (int k = 1; k <= kChallengesPerMission; ++k)
        if (!IsMarked(n, k)) return false;
    return true;
}

// ---- each frame while the board is shown -------------------------------------------------

void MenuMissionManager::Update() {
    if (!IsMissionIndex(currentMission)) return;
    const int n = currentMission + 1;
    const MissionDef& def = MissionDefinition(currentMission);
    const bool stars = def.rewardCurrency == Currency::Stars;
    prefs::Store& store = prefs::Current();

    // Reward panels.
    const bool claimed = IsClaimed(n);
    if (claimed) {
        Show(rewardClaimed, true);
        Show(rewardObj, false);
        Show(claimedStarObj, stars);
        Show(claimedGemObj, !stars);
    } else {
        Show(rewardClaimed, false);
    }
    // The panel is switched on further down, after the marks are read, so its amount and icon are
    // filled by the first Update that finds it already showing.
    if (Shown(rewardObj)) {
        char amount[16];
        std::snprintf(amount, sizeof amount, "%d", def.reward);
        SetText(rewardText, amount);
        Show(starObj, stars);
        Show(gemObj, !stars);
    }
    SetText(g_RewardTxt, def.rewardLabel);
    if (auto* image = rewardImage ? rewardImage->GetComponent<ui::Image>() : nullptr) {
        const std::string& sprite = stars ? starSprite : gemSprite;
        if (image->sprite != sprite) image->sprite = sprite;
    }
    // Mission 25 stays playable once claimed: its start control moves onto the claimed panel.
    if (n == kLastMission && claimed && startButton && rewardClaimed &&
        startButton->parent() != rewardClaimed.get())
        startButton->SetParent(rewardClaimed.get(), false);

    // Challenge marks.
    bool all = true;
    // A skip button and its done mark exclude each other. Whether the button can be pressed is a
    // separate matter, set by MISSSIONS from the unlock state.
    for (int k = 1; k <= kChallengesPerMission; ++k) {
        const bool done = IsMarked(n, k);
        all = all && done;
        Show(buttons[static_cast<size_t>(k - 1)], !done);
        Show(doneChallenge[static_cast<size_t>(k - 1)], done);
    }

    // Mission state.
    if (all) {
        // Reading first keeps this to one write per mission. The key opens the next mission in
        // MISSSIONS and, for mission 25, free play in StartGame.
        if (store.GetString(BoardCompletedKey(n)) != kCompletedMarker)
            store.SetString(BoardCompletedKey(n), kCompletedMarker);
        // A completed mission cannot be started again, except mission 25. Whether the start button
        // is visible at all was decided by MISSSIONS.
        SetInteractable(startButton, n == kLastMission);
        Show(rewardObj, !claimed);
        // Once per showing, not every frame the board stays on it.
        if (n >= 3 && loggedComplete_ != currentMission) {
            engine::Debug::Log("MISSION COMPLETED");
            loggedComplete_ = currentMission;
        }
    } else {
        SetInteractable(startButton, true);
        Show(rewardObj, false);
    }
}

// ---- controls ----------------------------------------------------------------------------

void MenuMissionManager::StartGame() {
    if (!IsMissionIndex(currentMission)) return;
    const bool freePlay =
        currentMission == kMissionCount - 1 &&
        prefs::Current().GetString(BoardCompletedKey(kLastMission)) == kCompletedMarker;
    // The static survives the scene change, so it is set before the load. Free play passes 25,
    // which is no valid index: MissionManager then shows no mission and counts no events.
    MissionManager::currentMission = freePlay ? kMissionCount : currentMission;
    engine::World::current->LoadScene("SampleScene");
}

void MenuMissionManager::ClaimReward() {
    // Paid once, and only for a complete mission whose reward is still open: a second press
    // (in the same frame, before the panel has gone) finds it claimed or the board moved on.
    if (!ShownMissionComplete()) return;
    const int n = currentMission + 1;
    // The stored claim is the lock against paying twice; mission 25 relies on it alone, since the
    // board stays there after the claim.
    if (IsClaimed(n)) return;
    const MissionDef& def = MissionDefinition(currentMission);
    prefs::Store& store = prefs::Current();
    if (def.rewardCurrency == Currency::Stars) {
        // The balance is read afresh from the store, not taken from totalStars, which may be out
        // of date. With 120 stored and a reward of 50, both the field and the key become 170.
        totalStars = SaturatingAdd(Balance(store_key::kTotalStars), def.reward);
        store.SetInt(store_key::kTotalStars, totalStars);
    } else {
        totalGems = SaturatingAdd(Balance(store_key::kTotalGems), def.reward);
        store.SetInt(store_key::kTotalGems, totalGems);
    }
    store.SetString(RewardClaimedKey(n), kClaimedMarker);
    Show(rewardObj, false);
    if (n == kLastMission) return;  // the board stays on mission 25
    // The number of the claimed mission is the index of the next one: claiming mission 3 shows
    // index 3, which is mission 4, stores 3 as progress and scrolls to the third table entry.
    MISSSIONS(n);
    store.SetInt(store_key::kBoardProgress, n);
    scrollViewValue = ScrollPositionAfterClaim(n);
    StartCoroutine(MovePoint());
}

engine::Routine MenuMissionManager::MovePoint() {
    // Callers set scrollViewValue before starting this routine: Start from the stored position,
    // ClaimReward from the table. The same value goes to the bar and to the store.
    SetScrollBar(scrollViewValue);
    prefs::Current().SetFloat(store_key::kBoardScroll, scrollViewValue);
    co_await engine::WaitForSeconds{1.f};
}

void MenuMissionManager::SetScrollBar(float value) {
    auto* bar = missionsScrollBar ? missionsScrollBar->GetComponent<ui::Scrollbar>() : nullptr;
    if (!bar) return;
    bar->value = engine::Clamp01(value);
    // The scroll view that mirrors this bar follows it, as when the bar is dragged.
    for (engine::Component* c : engine::World::current->OfClass<ui::ScrollRect>())
        if (auto* view = static_cast<ui::ScrollRect*>(c);
            view && view->scrollbar == missionsScrollBar) {
            // Takes the bar's clamped value so both agree, and clears the velocity so that a
            // scroll still under way does not carry the list past the new position.
            view->normalizedPosition = bar->value;
            view->velocity = 0;
        }
}

void MenuMissionManager::GrantChallenge(int k) {
    if (!IsMissionIndex(currentMission)) return;
    const int n = currentMission + 1;
    // Here k must be 1 to 3, as it indexes the arrays unchecked; the three button methods pass
    // constants.
    const int maximum = MissionDefinition(currentMission).challenges[k - 1].boardMaximum;
    prefs::Store& store = prefs::Current();
    // The marker is what counts as done. The next Update swaps the skip button for the done mark
    // and, if this was the last open challenge, completes the mission on the board.
    store.SetString(ChallengeMarkerKey(n, k), kCompletedMarker);
    store.SetInt(ProgressKey(n, k), maximum);
    const engine::ObjectRef& bar = challengeBar[static_cast<size_t>(k - 1)];
    if (auto* slider = bar ? bar->GetComponent<ui::Slider>() : nullptr)
        slider->value = static_cast<float>(store.GetInt(ProgressKey(n, k), 0));
}

void MenuMissionManager::Button1Reward() {
    GrantChallenge(1);
}
void MenuMissionManager::Button2Reward() {
    GrantChallenge(2);
}
void MenuMissionManager::Button3Reward() {
    GrantChallenge(3);
}
