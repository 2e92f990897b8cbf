// In-run challenge tracking: the current mission's three challenges are tested once per frame
// by its challenge routine, gameplay reports counted events through RecordMissionEvent, and a
// completed challenge is stored and announced; a completed mission shows its finished panel and
// pauses the game a second later.
#pragma once

#include <string>

#include "missions/mission_events.h"
#include "missions/mission_record.h"
#include "platform/engine/component.h"

// The four texts of the mission content panel.
struct TextHolder {
    engine::ObjectRef txt_Challenge1, txt_Challenge2, txt_Challenge3, txt_header;
    static void Reflect(reflect::Builder<TextHolder>& b);
};

// Texts that show how far each of the three challenges has come ("11/50 stars", "DONE").
struct ProgressHolder {
    engine::ObjectRef txt_Progress1, txt_Progress2, txt_Progress3;
    static void Reflect(reflect::Builder<ProgressHolder>& b);
};

// Missions 1 to 25, for the members and names that exist once per mission.
// clang-format off
#define MISSION_NUMBERS(X) \
    X(1)  X(2)  X(3)  X(4)  X(5)  X(6)  X(7)  X(8)  X(9)  X(10) X(11) X(12) X(13) \
    X(14) X(15) X(16) X(17) X(18) X(19) X(20) X(21) X(22) X(23) X(24) X(25)
// clang-format on

class MissionManager : public engine::Component {
    COMPONENT(MissionManager)
public:
    static void Reflect(reflect::Builder<MissionManager>& b);

    static inline engine::ComponentRef<MissionManager> instance;
    static inline int currentMission = 0;  // mission index of the run; 25: no mission

#define MISSION_MEMBERS(n)              \
    bool Mission##n##Completed = false; \
    Mission<n> mission##n;
    MISSION_NUMBERS(MISSION_MEMBERS)
#undef MISSION_MEMBERS

    TextHolder textHolder;
    engine::ObjectRef missionContent;         // shown for the first seconds of a run
    engine::ObjectRef challengeFinished;      // the challenge popup...
    engine::ObjectRef txt_challengefinished;  // ...and its text
    engine::ObjectRef missionFinishedUI;      // shown when the mission is complete
    // The challenges' progress beside them on the content panel, and the mission again on the
    // game-over panel (its block `overMission`, shown only when a mission is current).
    ProgressHolder progressHolder;
    engine::ObjectRef overMission;
    TextHolder overTextHolder;
    ProgressHolder overProgressHolder;

    void Awake() override;
    void Start() override;
    void Update() override;  // keeps the shown progress texts up to date

    // How far challenge k (1 to 3) of the current mission has come, as the run shows it.
    std::string ChallengeProgress(int k);

    void MISSIONS(int index);
    void RecordMissionEvent(MissionEventKind kind);
    void Pause();
    // The finished panel's two choices. Either calls off the pause still due after the
    // mission's completion: the player's choice wins over it.
    void Resume();
    void ToMissions();

    engine::Routine MissionContentDisplay();
    engine::Routine ChallengeFinishedPopUp();
    // M1CHALLENGES ... M25CHALLENGES: each is the catalogue-driven routine of its mission.
    template <int N>
    engine::Routine MChallenges() {
        return ChallengeRoutine(N - 1);
    }

    // The record and completed flag of a mission index (0 to 24).
    MissionRecordData& Record(int index);
    bool& MissionCompleted(int index);

private:
    engine::Routine ChallengeRoutine(int index);
    void TestChallenge(int index, int k, float frameTime);
    static bool CompletedByEarlierRun(int n);  // mission n, as stored when its run starts
    void CompleteChallenge(int n, int k, const char* text);
    void ShowProgress(const ProgressHolder& texts);
};
