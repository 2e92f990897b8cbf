/*
 * Works out a mission's state from the preference store and paints it on one list entry. OnEnable
 * paints unconditionally, then Update repeats the lookup every frame and repaints only when the
 * result differs. The fields state and selected hold what was painted last, so they are the basis
 * of that comparison.
 */
#include "missions/mission_list_entry.h"

#include "platform/engine/game_object.h"
#include "platform/prefs/current.h"
#include "platform/ui/widgets.h"

REGISTER_COMPONENT(MissionListEntry);

template <>
struct reflect::EnumNames<MissionEntryState> {
    static std::vector<std::pair<std::string, int>> Get() {
        return {{"Locked", 0}, {"Open", 1}, {"Complete", 2}, {"Claimed", 3}};
    }
};

void MissionListEntry::Reflect(reflect::Builder<MissionListEntry>& b) {
    b.field("missionIndex", &MissionListEntry::missionIndex)
        .field("board", &MissionListEntry::board)
        .field("lockedMark", &MissionListEntry::lockedMark)
        .field("openMark", &MissionListEntry::openMark)
        .field("completeMark", &MissionListEntry::completeMark)
        .field("claimedMark", &MissionListEntry::claimedMark)
        .field("stateText", &MissionListEntry::stateText)
        .field("selectedFrame", &MissionListEntry::selectedFrame)
        .field("state", &MissionListEntry::state)
        .field("selected", &MissionListEntry::selected);
}

MissionEntryState MissionListEntry::StateOf(int missionIndex) {
    if (!IsMissionIndex(missionIndex)) return MissionEntryState::Locked;
    const prefs::Store& store = prefs::Current();
    const int n = missionIndex + 1;
    // Claimed is tested before the challenge markers: a claimed mission whose three markers are
    // set would otherwise stop at Complete.
    if (store.GetString(RewardClaimedKey(n)) == kClaimedMarker) return MissionEntryState::Claimed;
    bool all = true;
    for (int k = 1; k <= kChallengesPerMission; ++k)
        all = all && store.GetString(ChallengeMarkerKey(n, k)) == kCompletedMarker;
    if (all) return MissionEntryState::Complete;
    // Mission 1 has no predecessor, so it is open from the start. Index 4 is mission 5, which
    // opens once the board key of mission 4 holds the completed marker.
    if (n == 1 || store.GetString(BoardCompletedKey(n - 1)) == kCompletedMarker)
        return MissionEntryState::Open;
    return MissionEntryState::Locked;
}

void MissionListEntry::Refresh(bool always) {
    const MissionEntryState now = StateOf(missionIndex);
    const MenuMissionManager* b = board.get();
    const bool isSelected = b && b->currentMission == missionIndex;
    // OnEnable passes true because the widgets may not yet match the default field values, even
    // when the comparison finds no change.
    if (!always && now == state && isSelected == selected) return;
    state = now;
    selected = isSelected;
    auto show = [](const engine::ObjectRef& o, bool on) {
        if (o && o->activeSelf() != on) o->SetActive(on);
    };
    show(lockedMark, state == MissionEntryState::Locked);
    show(openMark, state == MissionEntryState::Open);
    show(completeMark, state == MissionEntryState::Complete);
    show(claimedMark, state == MissionEntryState::Claimed);
    show(selectedFrame, selected);
    if (auto* t = stateText ? stateText->GetComponent<ui::Text>() : nullptr) {
        // Both tables are indexed by the enum's value, so their order must follow
        // MissionEntryState: Complete is 2 and picks "REWARD READY".
        constexpr const char* kCaptions[] = {"LOCKED", "OPEN", "REWARD READY", "CLAIMED"};
        constexpr engine::Color kColours[] = {{0.45f, 0.5f, 0.62f, 1},
                                              {0.35f, 0.9f, 1, 1},
                                              {1, 0.82f, 0.25f, 1},
                                              {0.45f, 0.95f, 0.55f, 1}};
        t->text = kCaptions[static_cast<int>(state)];
        t->color = kColours[static_cast<int>(state)];
    }
}
