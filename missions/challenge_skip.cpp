/*
 * Turns a press on a skip button into a rewarded video, and the video's result into a granted
 * challenge. Start hooks up the button and the ad service, ShowRewardedVideo requests the video
 * and marks its challenge in the shared flags, and OnAdFinished checks the flag before it calls
 * the board. The three components differ in their challenge number, their flag and, for the third,
 * how the board is found.
 */
#include "missions/challenge_skip.h"

#include "platform/engine/game_object.h"
#include "platform/engine/log.h"

REGISTER_COMPONENT(Challenge1Skip);
REGISTER_COMPONENT(Challenge2Skip);
REGISTER_COMPONENT(Challenge3Skip);

// The casts turn pointers to base members into pointers to members of T, so that each component
// registers the inherited members as its own.
template <class T>
void ChallengeSkipBase::ReflectCommon(reflect::Builder<T>& b) {
    b.field("gameId", static_cast<std::string T::*>(&ChallengeSkipBase::gameId))
        .field("myButton",
               static_cast<engine::ComponentRef<ui::Button> T::*>(&ChallengeSkipBase::myButton))
        .field("myPlacementId", static_cast<std::string T::*>(&ChallengeSkipBase::myPlacementId))
        .field("menuMission", static_cast<engine::ComponentRef<MenuMissionManager> T::*>(
                                  &ChallengeSkipBase::menuMission))
        .method("ShowRewardedVideo",
                static_cast<void (T::*)()>(&ChallengeSkipBase::ShowRewardedVideo));
}

void Challenge1Skip::Reflect(reflect::Builder<Challenge1Skip>& b) {
    b.shared("challenge1", &Challenge1Skip::challenge1);
    ReflectCommon(b);
}
void Challenge2Skip::Reflect(reflect::Builder<Challenge2Skip>& b) {
    b.shared("challenge2", &Challenge2Skip::challenge2);
    ReflectCommon(b);
}
void Challenge3Skip::Reflect(reflect::Builder<Challenge3Skip>& b) {
    b.shared("challenge3", &Challenge3Skip::challenge3);
    ReflectCommon(b);
}

// Numbers other than 1 and 2 reach the third flag, so callers must pass 1 to 3.
bool& ChallengeSkipFlags::Of(int challenge) {
    return challenge == 1   ? Challenge1Skip::challenge1
           : challenge == 2 ? Challenge2Skip::challenge2
                            : Challenge3Skip::challenge3;
}

void ChallengeSkipBase::Start() {
    myButton = gameObject().GetComponent<ui::Button>();
    if (ui::Button* button = myButton.get()) {
        // The listener resolves this reference at each press instead of holding a raw pointer;
        // when it no longer resolves, the press does nothing.
        engine::ComponentRef<ChallengeSkipBase> self(this);
        button->AddListener([self] {
            if (ChallengeSkipBase* s = self.get()) s->ShowRewardedVideo();
        });
    }
    ads::Service& service = ads::Current();
    service.AddListener(*this);
    service.Initialize(gameId, true);
}

// All three flags are rewritten on each press, so a press for challenge 2 leaves them false, true,
// false.
void ChallengeSkipBase::ShowRewardedVideo() {
    ads::Current().Show(myPlacementId);
    for (int k = 1; k <= kChallengesPerMission; ++k) ChallengeSkipFlags::Of(k) = k == Challenge();
}

void ChallengeSkipBase::OnAdReady(const std::string& placement) {
    // Nothing to show for it: the button stays pressable whether or not a video is ready.
    (void)(placement == myPlacementId);
}

void ChallengeSkipBase::OnAdFinished(const std::string&, ads::ShowResult result) {
    // The placement is not compared: the flag alone says whether this was our video.
    if (result == ads::ShowResult::Failed) {
        engine::Debug::Log("Error");
        return;
    }
    if (result != ads::ShowResult::Finished || !ChallengeSkipFlags::Of(Challenge())) return;
    MenuMissionManager* board = Board();
    if (!board) return;  // the menu scene has ended
    // The grant goes to the mission the board shows when the report arrives, since the board's
    // methods take no mission number.
    switch (Challenge()) {
        case 1:
            board->Button1Reward();
            break;
        case 2:
            board->Button2Reward();
            break;
        default:
            board->Button3Reward();
            break;
    }
}
