// The mission board of the main menu: one mission at a time, with its three challenges
// (description, progress bar, done mark, skip button), whether it can be started, and its
// reward. From it the player starts a run of the shown mission, claims the reward of a
// completed one, and skips a challenge by a rewarded video (ChallengeSkip). It remembers the
// shown mission and the list's scroll position for the next visit.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "missions/mission_catalogue.h"
#include "missions/mission_manager.h"
#include "platform/engine/component.h"

// The board's record of a mission: the three challenge descriptions it shows.
struct BoardMissionRecord {
    std::string challenge1name, challenge2name, challenge3name;
    static void Reflect(reflect::Builder<BoardMissionRecord>& b);
    std::string& ChallengeName(int k);  // k = 1 to 3
};

class MenuMissionManager : public engine::Component {
    COMPONENT(MenuMissionManager)
public:
    static void Reflect(reflect::Builder<MenuMissionManager>& b);

    // Board mission records, one type for all: MenuMissionManager.Mission1 ... Mission25.
#define BOARD_MISSION_TYPE(n) using Mission##n = BoardMissionRecord;
    MISSION_NUMBERS(BOARD_MISSION_TYPE)
#undef BOARD_MISSION_TYPE

    static inline engine::ComponentRef<MenuMissionManager> instance;

    int currentMission = 0;  // mission index shown (0 to 24)
#define BOARD_MISSION_MEMBER(n) Mission##n mission##n;
    MISSION_NUMBERS(BOARD_MISSION_MEMBER)
#undef BOARD_MISSION_MEMBER

    // ---- scene references ----
    engine::ObjectRef txt_Challenge1, txt_Challenge2, txt_Challenge3, txt_Header;
    std::array<engine::ObjectRef, 3> buttons;  // the skip buttons, in challenge order
    engine::ObjectRef startButton;
    std::array<engine::ObjectRef, 3> challengeBar;   // sliders: maximum and value
    std::array<engine::ObjectRef, 3> doneChallenge;  // done marks
    engine::ObjectRef missionsScrollBar;
    float scrollViewValue = 0;  // 0: the end with mission 1; 1: the end with mission 25
    engine::ObjectRef rewardObj, rewardClaimed;
    engine::ObjectRef rewardText, starObj, gemObj, claimedStarObj, claimedGemObj, g_RewardTxt;
    engine::ObjectRef rewardImage;
    std::string starSprite, gemSprite;
    // The entries of the mission list, in mission order (scene content).
    std::vector<engine::ObjectRef> missionList;

    int totalStars = 0, totalGems = 0;  // as last read from TotalStars and TotalGems

    void Awake() override;
    void Start() override;
    void Update() override;

    void MISSSIONS(int index);
    void StartGame();
    void ClaimReward();
    void Button1Reward();
    void Button2Reward();
    void Button3Reward();
    engine::Routine MovePoint();

    // The board record of a mission index (0 to 24).
    BoardMissionRecord& Record(int index);
    // The list position that shows the mission after `claimed` (1 to 24) once it is claimed.
    static float ScrollPositionAfterClaim(int claimed);

private:
    void GrantChallenge(int k);
    void SetScrollBar(float value);
    bool ShownMissionComplete() const;
    int loggedComplete_ = -1;  // the shown mission whose completion was logged
};
