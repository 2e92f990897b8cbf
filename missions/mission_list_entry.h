// One entry of the mission list on the board: shows whether its mission is locked, open,
// complete (reward waiting) or claimed, and whether it is the one on the board. Pressing the
// entry shows its mission on the board (the scene binds it to MISSSIONS).
#pragma once

#include "missions/menu_mission_manager.h"
#include "platform/engine/component.h"

enum class MissionEntryState { Locked = 0, Open = 1, Complete = 2, Claimed = 3 };

class MissionListEntry : public engine::Component {
    COMPONENT(MissionListEntry)
public:
    static void Reflect(reflect::Builder<MissionListEntry>& b);

    int missionIndex = 0;  // 0 to 24
    engine::ComponentRef<MenuMissionManager> board;
    // One mark per state, shown alone; the state's caption; the frame of the selected entry.
    engine::ObjectRef lockedMark, openMark, completeMark, claimedMark, stateText, selectedFrame;
    MissionEntryState state = MissionEntryState::Locked;
    bool selected = false;

    // The state of a mission as the store has it.
    static MissionEntryState StateOf(int missionIndex);

    void OnEnable() override { Refresh(true); }
    void Update() override { Refresh(false); }

private:
    void Refresh(bool always);
};
