// The missions screen: the board card with the shown mission (its challenges, bars, done marks
// and skip buttons, the reward panels and the start control) over the scrolling list of the
// 25 missions.
#include <string>

#include "missions/challenge_skip.h"
#include "missions/menu_mission_manager.h"
#include "missions/mission_catalogue.h"
#include "missions/mission_list_entry.h"
#include "platform/engine/game_object.h"
#include "platform/ui/rect_transform.h"
#include "scenes/menu/menu_effects.h"
#include "scenes/menu/menu_scene.h"
#include "scenes/menu/menu_texts.h"
#include "scenes/menu/menu_ui.h"

namespace {

using engine::GameObject;
using engine::Vec2;
using Tone = menu_art::Tone;
namespace art = menu_art;
namespace txt = menu_texts;

// Layout of the content area (1080 x 1580 below the title bar).
constexpr Vec2 kCardSize{1020, 1000};
constexpr float kCardTop = -15;
constexpr float kRowWidth = 960, kRowHeight = 150;
constexpr float kRowY[3] = {-225, -385, -545};
constexpr float kRewardSlotY = -715;
constexpr float kCardPanelHeight = 640;                  // down to just under the third challenge
constexpr float kListTop = kCardTop - kCardSize.y - 25;  // from the top of the content
constexpr float kListBottom = 25;
constexpr float kEntryHeight = MenuUi::kLeastControl, kEntryGap = 24;

void BuildChallengeRow(MenuScene& scene, MenuMissionManager& board, GameObject& card, int k) {
    MenuUi& ui = *scene.ui;
    const size_t i = static_cast<size_t>(k - 1);
    const std::string name = "Challenge" + std::to_string(k);
    // Rows are bands of the card, parted by thin lines.
    GameObject& row =
        ui.Node(name.c_str(), card, MenuUi::kTop, {0, kRowY[i]}, {kRowWidth, kRowHeight});
    if (k > 1)
        ui.Picture("Separator", row, MenuUi::kTop, {0, 5}, {kRowWidth - 40, 2}, "rect",
                   {0.5f, 0.62f, 1, 0.18f});

    // The challenge's number in a disc; the done mark covers it with a check.
    ui.Picture("Badge", row, MenuUi::kLeft, {65, 0}, {84, 84}, art::Pill({84, 84}, Tone::Grey));
    ui.Label("Number", row, MenuUi::kLeft, {65, 0}, {84, 84}, 44, std::to_string(k), art::kWhite,
             ui::Align::Center, true);

    engine::ObjectRef* texts[] = {&board.txt_Challenge1, &board.txt_Challenge2,
                                  &board.txt_Challenge3};
    *texts[i] = ui.Label("Text", row, MenuUi::kLeft, {395, 22}, {560, 76}, 36, "", art::kWhite,
                         ui::Align::Left, true)
                    .gameObject()
                    .ref();

    GameObject& bar = ui.Node("Bar", row, MenuUi::kLeft, {315, -36}, {400, 26});
    bar.AddComponent<ui::Image>().sprite = art::kBarBack;
    auto& slider = bar.AddComponent<ui::Slider>();
    slider.fillColor = {0.35f, 0.85f, 1, 1};
    board.challengeBar[i] = bar.ref();
    ui::Text& numbers = ui.Label("Progress", row, MenuUi::kLeft, {610, -36}, {160, 44}, 36, "",
                                 art::kMuted, ui::Align::Right, true);
    numbers.gameObject().AddComponent<MenuSliderLabel>().slider = bar.ref();

    // The skip button: a rewarded video grants the challenge.
    GameObject& skip = ui.Button("SkipButton", row, MenuUi::kRight, {-140, 0}, {260, 132},
                                 Tone::Blue, txt::kSkip, art::kVideo, nullptr);
    ChallengeSkipBase* skipper = nullptr;
    if (k == 1) skipper = &skip.AddComponent<Challenge1Skip>();
    if (k == 2) skipper = &skip.AddComponent<Challenge2Skip>();
    if (k == 3) skipper = &skip.AddComponent<Challenge3Skip>();
    skipper->menuMission = &board;
    board.buttons[i] = skip.ref();

    // Done: a check over the number and "DONE" where the skip button was.
    GameObject& done = ui.FullScreen("Done", row);
    ui.Picture("Check", done, MenuUi::kLeft, {65, 0}, {88, 88}, art::kCheck);
    ui.Label("Label", done, MenuUi::kRight, {-140, 0}, {260, 80}, 40, txt::kDone, art::kGreen,
             ui::Align::Center, true);
    done.SetActive(false);
    board.doneChallenge[i] = done.ref();
}

void BuildRewardPanels(MenuScene& scene, MenuMissionManager& board, GameObject& card) {
    MenuUi& ui = *scene.ui;
    constexpr Vec2 kSlot{kRowWidth, MenuUi::kLeastControl};
    // The hint is seen only while neither reward panel stands in its place: the claimed note
    // is see-through.
    GameObject& hintHolder = ui.FullScreen("RewardHintHolder", card);
    GameObject& hint = ui.Label("RewardHint", hintHolder, MenuUi::kTop, {0, kRewardSlotY},
                                {900, 60}, 36, txt::kRewardHint, art::kFaint)
                           .gameObject();

    // Complete and not yet claimed: the whole panel is the claim control, a big target.
    GameObject& reward =
        ui.Button("rewardObj", card, MenuUi::kTop, {0, kRewardSlotY}, kSlot, Tone::Gold, nullptr,
                  nullptr, ui::Call(&board, &MenuMissionManager::ClaimReward));
    art::StyleCard(*reward.GetComponent<ui::Image>(), kSlot, Tone::Gold);
    reward.AddComponent<MenuBreathe>().amount = 0.02f;
    ui.Label("Title", reward, MenuUi::kLeft, {225, 0}, {420, 70}, 36, txt::kMissionComplete,
             {0.12f, 0.07f, 0.01f, 1}, ui::Align::Left, true);
    board.starObj = ui.Picture("Star", reward, MenuUi::kCentre, {5, 0}, {76, 76}, art::kStar)
                        .gameObject()
                        .ref();
    board.gemObj =
        ui.Picture("Gem", reward, MenuUi::kCentre, {5, 0}, {72, 72}, art::kGem).gameObject().ref();
    board.rewardText = ui.Label("rewardText", reward, MenuUi::kCentre, {125, 0}, {140, 80}, 52, "",
                                {0.12f, 0.07f, 0.01f, 1}, ui::Align::Left, true)
                           .gameObject()
                           .ref();
    GameObject& claim = ui.Node("Claim", reward, MenuUi::kRight, {-130, 0}, {230, 96});
    claim.AddComponent<ui::Image>().sprite = art::ButtonFace({230, 96}, Tone::Green);
    ui.Label("Caption", claim, MenuUi::kCentre, {0, 0}, {210, 80}, 44, txt::kClaim, art::kWhite,
             ui::Align::Center, true);
    reward.SetActive(false);
    board.rewardObj = reward.ref();

    // Claimed: a quiet note. It spans the card, so mission 25's start control keeps its place
    // when it moves onto it.
    GameObject& claimed = ui.FullScreen("rewardClaimed", card);
    GameObject& strip =
        ui.Card("Strip", claimed, MenuUi::kTop, {0, kRewardSlotY}, kSlot, Tone::Glass);
    ui.Picture("Check", strip, MenuUi::kLeft, {80, 0}, {76, 76}, art::kCheck);
    ui.Label("Label", strip, MenuUi::kLeft, {390, 0}, {480, 70}, 40, txt::kClaimed, art::kGreen,
             ui::Align::Left, true);
    board.claimedStarObj = ui.Picture("Star", strip, MenuUi::kRight, {-80, 0}, {70, 70}, art::kStar)
                               .gameObject()
                               .ref();
    board.claimedGemObj =
        ui.Picture("Gem", strip, MenuUi::kRight, {-80, 0}, {66, 66}, art::kGem).gameObject().ref();
    claimed.SetActive(false);
    board.rewardClaimed = claimed.ref();

    auto& link = hintHolder.AddComponent<MenuVisibilityLink>();
    link.watched = {reward.ref(), claimed.ref()};
    link.target = hint.ref();
    link.whileNoneShown = true;
}

void BuildBoardCard(MenuScene& scene, MenuMissionManager& board, GameObject& content) {
    MenuUi& ui = *scene.ui;
    // The board's area; its card backs the header and the challenges, while the reward panel
    // and the start control stand on the starfield below them.
    GameObject& card =
        ui.Node("Board", content, MenuUi::kTop, {0, kCardTop - kCardSize.y / 2}, kCardSize);
    ui.Card("Card", card, MenuUi::kTop, {0, -kCardPanelHeight / 2}, {kCardSize.x, kCardPanelHeight},
            Tone::Navy);
    board.txt_Header = ui.Label("txt_Header", card, MenuUi::kTop, {0, -68}, {700, 90}, 68, "",
                                art::kGold, ui::Align::Center, true)
                           .gameObject()
                           .ref();
    // The reward of the shown mission: its label and currency.
    board.g_RewardTxt = ui.Label("g_RewardTxt", card, MenuUi::kTop, {-30, -135}, {400, 56}, 38, "",
                                 art::kMuted, ui::Align::Right, true)
                            .gameObject()
                            .ref();
    board.rewardImage =
        ui.Picture("rewardImage", card, MenuUi::kTop, {210, -135}, {60, 60}, art::kStar)
            .gameObject()
            .ref();
    board.starSprite = art::kStar;
    board.gemSprite = art::kGem;

    for (int k = 1; k <= kChallengesPerMission; ++k) BuildChallengeRow(scene, board, card, k);
    BuildRewardPanels(scene, board, card);

    // Under the start control, seen while it is hidden: the mission is locked.
    GameObject& holder = ui.FullScreen("LockedNoteHolder", card);
    GameObject& locked = ui.Node("LockedNote", holder, MenuUi::kBottom, {0, 100}, {900, 100});
    ui.Picture("Lock", locked, MenuUi::kLeft, {60, 0}, {70, 70}, art::kLock, art::kFaint);
    ui.Label("Text", locked, MenuUi::kLeft, {500, 0}, {780, 80}, 34, txt::kLocked, art::kFaint,
             ui::Align::Left, true);
    GameObject& start =
        ui.Button("startButton", card, MenuUi::kBottom, {0, 100}, {620, 150}, Tone::Green,
                  txt::kStartMission, art::kPlay, ui::Call(&board, &MenuMissionManager::StartGame));
    board.startButton = start.ref();
    auto& link = holder.AddComponent<MenuVisibilityLink>();
    link.watched = {start.ref()};
    link.target = locked.ref();
    link.whileNoneShown = true;
}

GameObject& BuildEntry(MenuScene& scene, MenuMissionManager& board, GameObject& list, int index,
                       float width) {
    MenuUi& ui = *scene.ui;
    const MissionDef& def = MissionDefinition(index);
    const int n = index + 1;
    const std::string name = "Mission" + std::to_string(n);
    engine::ComponentRef<MenuMissionManager> ref(&board);
    GameObject& entry = ui.Button(
        name.c_str(), list, MenuUi::kTop,
        {0,
         -(kEntryGap + static_cast<float>(index) * (kEntryHeight + kEntryGap) + kEntryHeight / 2)},
        {width, kEntryHeight}, Tone::Glass, nullptr, nullptr, [ref, index] {
            if (MenuMissionManager* b = ref.get()) b->MISSSIONS(index);
        });
    art::StyleCard(*entry.GetComponent<ui::Image>(), {width, kEntryHeight}, Tone::Glass);

    auto& item = entry.AddComponent<MissionListEntry>();
    item.missionIndex = index;
    item.board = &board;
    GameObject& frame =
        ui.Card("Selected", entry, MenuUi::kCentre, {0, 0}, {width, kEntryHeight}, Tone::Blue);
    frame.GetComponent<ui::Image>()->color = {0.25f, 0.5f, 1, 0.45f};
    item.selectedFrame = frame.ref();

    ui.Picture("Disc", entry, MenuUi::kLeft, {70, 0}, {90, 90}, art::Pill({90, 90}, Tone::Navy));
    ui.Label("Number", entry, MenuUi::kLeft, {70, 0}, {90, 90}, 42, std::to_string(n), art::kWhite,
             ui::Align::Center, true);
    ui.Label("Title", entry, MenuUi::kLeft, {330, 22}, {340, 56}, 40,
             "MISSION " + std::to_string(n), art::kWhite, ui::Align::Left, true);
    item.stateText = ui.Label("State", entry, MenuUi::kLeft, {330, -30}, {340, 44}, 36, "",
                              art::kMuted, ui::Align::Left, true)
                         .gameObject()
                         .ref();

    // The reward, and a mark for the state at the right end.
    const bool stars = def.rewardCurrency == Currency::Stars;
    ui.Label("Reward", entry, MenuUi::kRight, {-250, 0}, {150, 60}, 38, std::to_string(def.reward),
             stars ? art::kGold : art::kCyan, ui::Align::Right, true);
    ui.Picture("RewardIcon", entry, MenuUi::kRight, {-145, 0}, {54, 54},
               stars ? art::kStar : art::kGem);
    item.lockedMark =
        ui.Picture("Locked", entry, MenuUi::kRight, {-62, 0}, {58, 58}, art::kLock, art::kFaint)
            .gameObject()
            .ref();
    item.openMark = ui.Picture("Open", entry, MenuUi::kRight, {-62, 0}, {62, 62}, art::kPlay)
                        .gameObject()
                        .ref();
    GameObject& ready =
        ui.Picture("Complete", entry, MenuUi::kRight, {-62, 0}, {66, 66}, art::kTrophy)
            .gameObject();
    ready.AddComponent<MenuBreathe>().amount = 0.12f;
    item.completeMark = ready.ref();
    item.claimedMark = ui.Picture("Claimed", entry, MenuUi::kRight, {-62, 0}, {62, 62}, art::kCheck)
                           .gameObject()
                           .ref();
    return entry;
}

void BuildMissionList(MenuScene& scene, MenuMissionManager& board, GameObject& content) {
    MenuUi& ui = *scene.ui;
    // From kListTop (below the board) down to kListBottom above the content's lower edge.
    const float viewHeight = MenuUi::kContentHeight + kListTop - kListBottom;
    constexpr float kViewWidth = 1020;
    // The entries are cards of their own on the starfield: no frame behind them.
    GameObject& frame = ui.Node("ListFrame", content, MenuUi::kTop, {0, kListTop - viewHeight / 2},
                                {kViewWidth, viewHeight});
    GameObject& view = ui.FullScreen("MissionList", frame, 10);
    auto& scroll = view.AddComponent<ui::ScrollRect>();
    GameObject& list = ui.FullScreen("Content", view);
    auto& listRect = *list.GetComponent<ui::RectTransform>();
    listRect.anchorMin = {0, 1};
    listRect.pivot = {0.5f, 1};
    listRect.sizeDelta = {0, kEntryGap + kMissionCount * (kEntryHeight + kEntryGap)};
    scroll.content = list.ref();
    for (int i = 0; i < kMissionCount; ++i)
        board.missionList.push_back(BuildEntry(scene, board, list, i, kViewWidth - 90).ref());

    GameObject& bar =
        ui.Node("missionsScrollBar", frame, MenuUi::kRight, {-22, 0}, {18, viewHeight - 40});
    auto& scrollbar = bar.AddComponent<ui::Scrollbar>();
    scrollbar.size = (viewHeight - 20) / (kEntryGap + kMissionCount * (kEntryHeight + kEntryGap));
    scroll.scrollbar = bar.ref();
    board.missionsScrollBar = bar.ref();
}

bool IsUnder(const GameObject& o, const GameObject& root) {
    for (const GameObject* p = &o; p; p = p->parent())
        if (p == &root) return true;
    return false;
}

}  // namespace

void BuildMissionBoard(MenuScene& scene) {
    MenuUi& ui = *scene.ui;
    GameObject& root = *scene.missionsRoot;
    GameObject& content = ui.Screen(root, txt::kMissionsTitle);
    auto& board = root.AddComponent<MenuMissionManager>();
    for (int i = 0; i < kMissionCount; ++i) {
        const MissionDef& def = MissionDefinition(i);
        for (int k = 1; k <= kChallengesPerMission; ++k)
            board.Record(i).ChallengeName(k) = def.challenges[k - 1].description;
    }
    BuildBoardCard(scene, board, content);
    BuildMissionList(scene, board, content);
    // The small texts sit on plain cards and read well without a shadow, which would double
    // their glyphs (50 rows of them in the list).
    for (engine::Component* c : scene.world->OfClass<ui::Text>())
        if (auto* t = static_cast<ui::Text*>(c);
            t && t->fontSize < 45 && IsUnder(t->gameObject(), root))
            t->shadow = false;
    scene.board = &board;
}
