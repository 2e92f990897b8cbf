#include <array>

#include "core/accessibility.h"
#include "core/continue_gems_button.h"
#include "core/game_manager.h"
#include "core/pause_menu.h"
#include "core/time_manager.h"
#include "missions/mission_manager.h"
#include "online/interstitial.h"
#include "online/rewarded_ads_button.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/game_object.h"
#include "platform/render/particle_system.h"
#include "platform/ui/back_control.h"
#include "platform/ui/canvas.h"
#include "platform/ui/notice_overlay.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_builder.h"
#include "platform/ui/widgets.h"
#include "scenes/art/run_art.h"
#include "scenes/gameplay/arena_templates.h"
#include "scenes/gameplay/gameplay_scene.h"
#include "scenes/gameplay/hit_feedback.h"
#include "scenes/gameplay/run_effects.h"
#include "scenes/tuning/run_tuning.h"

// Run controller, heads-up display, panels, time and pause, mission tracking.

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vec2;
namespace tune = run_tuning;

constexpr Vec2 kTop{0.5f, 1}, kTopLeft{0, 1}, kTopRight{1, 1}, kCentre{0.5f, 0.5f},
    kBottom{0.5f, 0};
constexpr Color kWhite{1, 1, 1, 1};
// Short popups have their own slots under the heads-up display, one above the other, so that
// passing the best score and completing a challenge at once never put text over text; the
// encounters' announcements come below them.
constexpr Vec2 kBestPopupSlot{0.5f, 1490.f / 1920.f};
constexpr Vec2 kChallengePopupSlot{0.5f, 1330.f / 1920.f};
constexpr Vec2 kPopupSize{900, 150};

using ui::Call;
using ui::UiBuilder;

// The run's look: its text white, the dim shade of its modal layers, its buttons' icon and
// caption places, the click sound.
ui::UiLook RunLook() {
    return {.text = tune::kTextWhite,
            .shade = run_art::kDim,
            .button = {.iconSize = 0.56f,
                       .iconCentre = 0.55f,
                       .iconGap = 10,
                       .margin = 20,
                       .marginBesideIcon = 20,
                       .captionSize = 0.36f,
                       .captionColor = kWhite},
            .clickClip = "click"};
}

// A sound played each time `o` is shown, and a pop-in animation.
void ShowEffects(GameObject& o, const char* clip) {
    o.AddComponent<RunPopIn>().seconds = tune::kPopInSeconds;
    if (!clip) return;
    o.AddComponent<audio::AudioSource>();
    o.AddComponent<RunShowSound>().clip = clip;
}

render::ParticleSystem& Celebration(engine::World& w, const char* name, engine::Vec3 at, Color from,
                                    Color to, int burst) {
    GameObject& o = w.CreateObject(name, "Untagged");
    o.SetPosition(at);
    auto& fx = o.AddComponent<render::ParticleSystem>();
    fx.settings.playOnAwake = false;
    fx.settings.burst = burst;
    fx.settings.ratePerSecond = 60;
    fx.settings.duration = 0.4f;
    fx.settings.lifetime = 1.1f;
    fx.settings.speedMin = 2;
    fx.settings.speedMax = 6;
    fx.settings.sizeStart = 0.18f;
    fx.settings.sizeEnd = 0.03f;
    fx.settings.colorStart = from;
    fx.settings.colorEnd = to;
    fx.settings.gravity = 3;
    fx.sortingOrder = 200;
    return fx;
}

// The run's start card and hint fade out after a few seconds; they stay shown (the run
// controller and the mission tracker hide them on their own schedules).
void FadeAfterStart(GameObject& o) {
    auto& fade = o.AddComponent<RunFadeAfter>();
    fade.delay = tune::kStartFadeDelay;
    fade.seconds = tune::kStartFadeSeconds;
}

// ---- the heads-up display ----------------------------------------------------------------------

// Everything of the display lies in the band of `tune::kHudBand` units at the top of the canvas
// (the layout test holds it to that); the play area and the encounters' holding lines stay
// below it.
void BuildHud(UiBuilder& ui, GameObject& canvas, GameManager& gm, PauseMenu& pause) {
    // The display's own plate: enemies and pickups pass under it, never through the numbers.
    GameObject& back = ui.FullScreen("HudBack", canvas);
    auto band = [&](const char* name, GameObject& parent, float anchorY, float y, float height,
                    Color color) -> GameObject& {
        GameObject& o = ui.Node(name, parent, {0.5f, anchorY}, {0, y}, {0, height});
        auto* rect = o.GetComponent<ui::RectTransform>();
        rect->anchorMin.x = 0;  // the whole width of the screen
        rect->anchorMax.x = 1;
        auto& image = o.AddComponent<ui::Image>();
        image.sprite = run_art::kPlate;
        image.color = color;
        return o;
    };
    GameObject& plate =
        band("HudPlate", back, 1, -tune::kHudBand / 2, tune::kHudBand, tune::kHudPlate);
    band("Edge", plate, 0, 2, 4, tune::kHudPlateEdge);

    GameObject& hud = ui.FullScreen("HUD", canvas);

    // Low-health warning: red edges pulsing over the play area, under the texts.
    GameObject& blinker = ui.FullScreen("RedBlinker", hud);
    blinker.AddComponent<ui::Image>().sprite = run_art::kVignette;
    auto& blink = blinker.AddComponent<RunBlink>();
    blink.period = tune::kBlinkPeriodSeconds;
    if (accessibility::ReducedFlashing()) blink.minAlpha = tune::kCalmBlinkMinAlpha;  // a glow
    blinker.AddComponent<audio::AudioSource>();
    // The alarm sounds when health runs low, not again with every frame of a game over.
    auto& alarm = blinker.AddComponent<RunShowSound>();
    alarm.clip = "alarm";
    alarm.minInterval = tune::kAlarmRepeatSeconds;
    alarm.quietAfterGameOver = true;
    blinker.SetActive(false);
    gm.RedBlinker = blinker.ref();

    // Stars and gems, top left.
    ui.Picture("StarIcon", hud, kTopLeft, {80, -78}, {72, 72}, run_art::kStar);
    gm.Starstxt = ui.Label("Starstxt", hud, kTopLeft, {255, -78}, {230, 76}, 56, "0", tune::kGold,
                           ui::Align::Left, true)
                      .gameObject()
                      .ref();
    ui.Picture("GemIcon", hud, kTopLeft, {80, -160}, {66, 66}, run_art::kGem);
    gm.Gemstxt = ui.Label("Gemstxt", hud, kTopLeft, {255, -160}, {230, 76}, 56, "0", tune::kCyan,
                          ui::Align::Left, true)
                     .gameObject()
                     .ref();

    // Score and the stored best, top centre.
    gm.Score =
        ui.Label("Score", hud, kTop, {0, -85}, {320, 110}, 96, "0", kWhite, ui::Align::Center, true)
            .gameObject()
            .ref();
    ui.Picture("BestIcon", hud, kTop, {-110, -172}, {44, 44}, run_art::kTrophy);
    ui.Label("BestLabel", hud, kTop, {-35, -172}, {100, 50}, 36, tune::kBestLabel, tune::kTextMuted,
             ui::Align::Left);
    gm.HScore = ui.Label("HScore", hud, kTop, {110, -172}, {160, 50}, 38, "0", tune::kGold,
                         ui::Align::Left, true)
                    .gameObject()
                    .ref();

    // Health: a heart and a bar that empties with the ship's health. The encounters' bars take
    // the row under it (scenes/gameplay/fight_hud.cpp).
    ui.Picture("Heart", hud, kTop, {-318, -245}, {60, 60}, run_art::kHeart);
    GameObject& frame =
        ui.Picture("HealthFrame", hud, kTop, {20, -245}, {560, 44}, run_art::kBarFrame)
            .gameObject();
    ui::Image& fill = ui.Picture("HealthBar", frame, kCentre, {0, 0}, {540, 28}, run_art::kBarFill);
    fill.fillMethod = ui::FillMethod::Horizontal;
    gm.HealthBar = fill.gameObject().ref();

    // Pause, top right.
    ui.Button("PauseButton", hud, kTopRight, {-95, -95}, {132, 132}, run_art::kPauseButton, "",
              nullptr, Call(&pause, &PauseMenu::Pause));
}

// Hints and popups of the run, on the layer that is hidden while the run is over.
void BuildRunPopups(UiBuilder& ui, GameObject& layer, GameManager& gm) {
    // Tutorial hint, shown until the third point.
    GameObject& tutorial = ui.Node("Tutorial", layer, kBottom, {0, tune::kHintY}, {760, 180});
    tutorial.AddComponent<ui::Image>().sprite = run_art::kHint;
    ui.Label("Line", tutorial, kCentre, {0, 26}, {720, 70}, 46, tune::kTutorialText, kWhite,
             ui::Align::Center, true);
    ui.Label("SubLine", tutorial, kCentre, {0, -40}, {720, 50}, 36, tune::kTutorialSubText,
             tune::kTextMuted);
    FadeAfterStart(tutorial);
    gm.Tutorial = tutorial.ref();

    // Passing the best score during the run.
    GameObject& hpop = ui.Node("HPop", layer, kBestPopupSlot, {0, 0}, kPopupSize);
    hpop.AddComponent<ui::Image>().sprite = run_art::kBanner;
    ui.Picture("Trophy", hpop, {0, 0.5f}, {90, 0}, {96, 96}, run_art::kTrophy);
    ui.Label("Text", hpop, kCentre, {40, 0}, {700, 100}, 64, tune::kNewHighScorePopup, tune::kGold,
             ui::Align::Center, true);
    ShowEffects(hpop, "popup");
    hpop.SetActive(false);
    gm.HPop = hpop.ref();
}

// ---- hits and big kills ---------------------------------------------------------------------

// The red knock at the screen's edges when the ship is hit and the white flash of a big kill,
// under the display and every panel.
void BuildHitFeedback(UiBuilder& ui, GameObject& canvas) {
    auto overlay = [&](const char* name, const char* sprite, float seconds) -> ScreenFlash& {
        GameObject& o = ui.FullScreen(name, canvas);
        auto& image = o.AddComponent<ui::Image>();
        image.sprite = sprite;
        image.color.a = 0;
        image.raycastTarget = false;
        auto& flash = o.AddComponent<ScreenFlash>();
        flash.seconds = seconds;
        return flash;
    };
    auto& feedback = ui.world().CreateObject("HitFeedback").AddComponent<HitFeedback>();
    feedback.hitKnock = &overlay("HitKnock", run_art::kVignette, tune::kHitKnockSeconds);
    feedback.killFlash = &overlay("KillFlash", run_art::kFlash, tune::kKillFlashSeconds);
    feedback.hitStrength = tune::kHitKnockStrength;
    feedback.killStrength = tune::kKillFlashStrength;
    feedback.sparks = &arena::ShipHitSparksFx();
}

// ---- mission panels ----------------------------------------------------------------------------

// One challenge's two texts on a mission card: where their objects go, and their names.
struct ChallengeSlot {
    engine::ObjectRef* name;
    engine::ObjectRef* progress;
    const char* nameObject;
    const char* progressObject;
};

std::array<ChallengeSlot, 3> ChallengeSlots(TextHolder& texts, ProgressHolder& progress) {
    return {{{&texts.txt_Challenge1, &progress.txt_Progress1, "txt_Challenge1", "txt_Progress1"},
             {&texts.txt_Challenge2, &progress.txt_Progress2, "txt_Challenge2", "txt_Progress2"},
             {&texts.txt_Challenge3, &progress.txt_Progress3, "txt_Challenge3", "txt_Progress3"}}};
}

void BuildMissionPanels(UiBuilder& ui, GameObject& canvas, MissionManager& missions) {
    // The current mission's challenges, shown for the first seconds of a run: a compact card
    // at the bottom of the screen, under the ship, clear of where the first enemies come in.
    GameObject& content =
        ui.Node("MissionContent", canvas, kBottom, {0, tune::kStartCardY}, {1040, 380});
    content.AddComponent<ui::Image>().sprite = run_art::kCard;
    missions.textHolder.txt_header = ui.Label("txt_header", content, kTop, {0, -42}, {900, 56}, 40,
                                              "", tune::kGold, ui::Align::Center, true)
                                         .gameObject()
                                         .ref();
    const auto rows = ChallengeSlots(missions.textHolder, missions.progressHolder);
    for (int i = 0; i < 3; ++i) {
        // Rows with room for a long challenge on two lines of readable text.
        float y = -116.f - 88.f * static_cast<float>(i);
        ui.Picture("Bullet", content, kTop, {-488, y}, {28, 28}, run_art::kBullet);
        *rows[i].name = ui.Label(rows[i].nameObject, content, kTop, {-150, y}, {640, 86}, 36, "",
                                 kWhite, ui::Align::Left)
                            .gameObject()
                            .ref();
        *rows[i].progress = ui.Label(rows[i].progressObject, content, kTop, {345, y}, {250, 86}, 36,
                                     "", tune::kGold, ui::Align::Right, true)
                                .gameObject()
                                .ref();
    }
    FadeAfterStart(content);
    ShowEffects(content, "popup");
    content.SetActive(false);
    missions.missionContent = content.ref();

    // A challenge just completed.
    GameObject& popup =
        ui.Node("ChallengeFinished", canvas, kChallengePopupSlot, {0, 0}, kPopupSize);
    popup.AddComponent<ui::Image>().sprite = run_art::kBanner;
    ui.Picture("Check", popup, {0, 0.5f}, {90, 0}, {90, 90}, run_art::kCheck);
    ui.Label("Title", popup, kCentre, {60, 38}, {700, 50}, 36, tune::kChallengeDoneLabel,
             tune::kSuccessGreen, ui::Align::Center, true);
    missions.txt_challengefinished = ui.Label("txt_challengefinished", popup, kCentre, {60, -22},
                                              {700, 70}, 36, "", kWhite, ui::Align::Center, true)
                                         .gameObject()
                                         .ref();
    ShowEffects(popup, "popup");
    popup.SetActive(false);
    missions.challengeFinished = popup.ref();
}

void BuildMissionFinished(UiBuilder& ui, GameObject& canvas, MissionManager& missions) {
    GameObject& layer = ui.ModalLayer("MissionFinishedUI", canvas);
    // Below the challenge popup, which the pause that follows holds on screen, and over the
    // mission's card and the hint of the run's start, which it covers.
    GameObject& card = ui.Node("Card", layer, kCentre, {0, -97}, {900, 760});
    card.AddComponent<ui::Image>().sprite = run_art::kCard;
    ui.Picture("Trophy", card, kTop, {0, -140}, {150, 150}, run_art::kTrophy);
    ui.Label("Title", card, kTop, {0, -285}, {800, 90}, 68, tune::kMissionDoneTitle, tune::kGold,
             ui::Align::Center, true);
    ui.Label("Line", card, kTop, {0, -375}, {800, 60}, 36, tune::kMissionDoneLine,
             tune::kTextMuted);
    ui.Button("ToMissionsButton", card, kBottom, {-205, 130}, {380, 150}, run_art::kButtonGold,
              tune::kToMissionsLabel, nullptr, Call(&missions, &MissionManager::ToMissions));
    engine::ComponentRef<MissionManager> ref(&missions);
    engine::ObjectRef panel = layer.ref();
    ui.Button("KeepPlayingButton", card, kBottom, {205, 130}, {380, 150}, run_art::kButton,
              tune::kKeepPlayingLabel, nullptr, [ref, panel] {
                  if (panel) panel->SetActive(false);
                  if (MissionManager* m = ref.get()) m->Resume();
              });
    ShowEffects(card, "popup");
    missions.missionFinishedUI = layer.ref();
}

// ---- game over, continue, rate us --------------------------------------------------------------

// The game-over screen, from the top: the heads-up display (dimmed, with the run's numbers),
// the title and the score, the continue offer while it stands, the mission's progress, and
// the restart and home controls. Nothing of it lies over anything else.
void BuildGameOver(UiBuilder& ui, GameObject& canvas, GameManager& gm, MissionManager& missions) {
    GameObject& panel = ui.ModalLayer("GameOverPanel", canvas);
    ui.Label("Title", panel, kTop, {0, -420}, {1000, 130}, 108, tune::kGameOverTitle,
             tune::kWarningRed, ui::Align::Center, true);
    ui.Label("ScoreLabel", panel, kTop, {0, -512}, {600, 44}, 36, tune::kScoreLabel,
             tune::kTextMuted);
    gm.GScore = ui.Label("GScore", panel, kTop, {0, -578}, {700, 88}, 84, "0", kWhite,
                         ui::Align::Center, true)
                    .gameObject()
                    .ref();
    ui::Text& best = ui.Label("GHText", panel, kTop, {0, -652}, {800, 50}, 42, tune::kNewBestText,
                              tune::kGold, ui::Align::Center, true);
    best.gameObject().AddComponent<RunBlink>().minAlpha = 0.55f;
    best.gameObject().SetActive(false);
    gm.GHText = best.gameObject().ref();

    // The current mission and how far its challenges have come (hidden when there is none).
    GameObject& block = ui.Node("MissionBlock", panel, kBottom, {0, 527}, {1000, 320});
    block.AddComponent<ui::Image>().sprite = run_art::kCard;
    missions.overTextHolder.txt_header = ui.Label("txt_header", block, kTop, {0, -34}, {900, 44},
                                                  36, "", tune::kGold, ui::Align::Center, true)
                                             .gameObject()
                                             .ref();
    const auto rows = ChallengeSlots(missions.overTextHolder, missions.overProgressHolder);
    for (int i = 0; i < 3; ++i) {
        float y = -100.f - 84.f * static_cast<float>(i);  // room for a name on two lines
        *rows[i].name = ui.Label(rows[i].nameObject, block, kTop, {-150, y}, {640, 84}, 36, "",
                                 kWhite, ui::Align::Left)
                            .gameObject()
                            .ref();
        *rows[i].progress = ui.Label(rows[i].progressObject, block, kTop, {330, y}, {300, 84}, 36,
                                     "", tune::kGold, ui::Align::Right, true)
                                .gameObject()
                                .ref();
    }
    missions.overMission = block.ref();

    ui.Button("RestartButton", panel, kBottom, {-215, 285}, {400, 150}, run_art::kButton,
              tune::kRestartLabel, run_art::kRestartIcon, Call(&gm, &GameManager::Restart));
    ui.Button("HomeButton", panel, kBottom, {215, 285}, {400, 150}, run_art::kButtonBlue,
              tune::kHomeLabel, run_art::kHomeIcon, Call(&gm, &GameManager::home));
    // A notice of the platform (progress that could not be saved) stands below the buttons
    // here, not over the title.
    auto& spot =
        ui.Node("NoticeSpot", panel, kBottom, {0, 105}, {1000, 170}).AddComponent<ui::NoticeSpot>();
    spot.anchor = {0.5f, 0};
    spot.position = {0, 105};
    gm.GameOverPanel = panel.ref();
}

// The continue offer: a modal card in front of the game-over screen, between the score and the
// mission block. Its shade dims what is behind but lets touches through, so that restart and
// home stay within reach while the offer stands (it cannot be dismissed otherwise).
void BuildContinue(UiBuilder& ui, GameObject& canvas, GameManager& gm) {
    GameObject& offer = ui.ModalLayer("ContinuePanel", canvas);
    auto* shade = offer.GetComponent<ui::Image>();
    shade->color = tune::kOfferShade;
    shade->raycastTarget = false;
    GameObject& card = ui.Node("Card", offer, kTop, {0, -930}, {860, 500});
    card.AddComponent<ui::Image>().sprite = run_art::kCard;
    ui.Label("Title", card, kTop, {0, -70}, {800, 80}, 66, tune::kContinueTitle, kWhite,
             ui::Align::Center, true);
    ui.Label("Line", card, kTop, {0, -132}, {800, 44}, 36, tune::kContinueLine, tune::kTextMuted);

    GameObject& pay =
        ui.Button("ReSpawnWithGemsButton", card, kTop, {0, -228}, {640, 132}, run_art::kButtonGold,
                  "", nullptr, Call(&gm, &GameManager::ReSpawnWithGems));
    ui.Picture("Gem", pay, {0, 0.5f}, {110, 0}, {80, 80}, run_art::kGem);
    ui.Label("Cost", pay, {0, 0.5f}, {215, 0}, {100, 100}, 60, tune::kPayGemsLabel, kWhite,
             ui::Align::Left, true);
    ui.Label("Caption", pay, kCentre, {135, 0}, {340, 100}, 54, tune::kPayGemsCaption, kWhite,
             ui::Align::Center, true);
    auto& price = pay.AddComponent<ContinueGemsButton>();
    price.affordableSprite = run_art::kButtonGold;
    price.unaffordableSprite = run_art::kButtonGrey;

    // Not enough gems: a short notice in the gap between the two choices.
    GameObject& notice = ui.Node("NoGems", card, kTop, {0, -326}, {700, 62});
    notice.AddComponent<ui::Image>().sprite = run_art::kNotice;
    ui.Label("Text", notice, kCentre, {0, 0}, {680, 56}, 38, tune::kNotEnoughGems,
             tune::kWarningRed, ui::Align::Center, true);
    ShowEffects(notice, nullptr);
    notice.SetActive(false);
    gm.NoGems = notice.ref();

    GameObject& video =
        ui.Button("WatchVideoButton", card, kTop, {0, -426}, {640, 132}, run_art::kButtonBlue,
                  tune::kWatchVideoLabel, run_art::kPlayIcon, nullptr);
    video.AddComponent<RewardedAdsButton>();  // wires its own click action at scene start
    ShowEffects(card, "popup");
    gm.ContinuePanel = offer.ref();

    // The respawn notice.
    GameObject& respawn = ui.Node("ReSpawnPanel", canvas, {0.5f, 0.5f}, {0, 0}, {760, 150});
    respawn.AddComponent<ui::Image>().sprite = run_art::kHint;
    gm.ReSpawnTimer = ui.Label("ReSpawnTimer", respawn, kCentre, {0, 0}, {720, 100}, 54, "", kWhite,
                               ui::Align::Center, true)
                          .gameObject()
                          .ref();
    respawn.SetActive(false);
    gm.ReSpawnPanel = respawn.ref();
}

void BuildRateUs(UiBuilder& ui, GameObject& canvas, GameManager& gm) {
    GameObject& layer = ui.ModalLayer("RateUsPanel", canvas);
    GameObject& card = ui.Node("Card", layer, kCentre, {0, 80}, {860, 700});
    card.AddComponent<ui::Image>().sprite = run_art::kCard;
    ui.Label("Title", card, kTop, {0, -100}, {800, 90}, 64, tune::kRateTitle, kWhite,
             ui::Align::Center, true);
    for (int i = 0; i < 5; ++i)
        ui.Picture("Star", card, kTop, {-260.f + 130.f * static_cast<float>(i), -240}, {110, 110},
                   run_art::kStar);
    ui.Label("Line", card, kTop, {0, -360}, {800, 60}, 36, tune::kRateLine, tune::kTextMuted);
    engine::ComponentRef<GameManager> ref(&gm);
    engine::ObjectRef panel = layer.ref();
    ui.Button("RateButton", card, kBottom, {-205, 130}, {380, 150}, run_art::kButtonGold,
              tune::kRateNowLabel, nullptr, [ref, panel] {
                  if (GameManager* g = ref.get()) g->RateUs();
                  if (panel) panel->SetActive(false);  // rated: the offer has done its job
              });
    ui.Button("LaterButton", card, kBottom, {205, 130}, {380, 150}, run_art::kButtonGrey,
              tune::kRateLaterLabel, nullptr, Call(&gm, &GameManager::closerateus))
        .AddComponent<ui::BackControl>();  // Escape is "later" too
    ShowEffects(card, "popup");
    gm.rateus = layer.ref();
}

// The pause panel: resume, or leave the run by restarting it or going home. Leaving resumes
// time first, so that the next scene does not start frozen.
void BuildPausePanel(UiBuilder& ui, GameObject& canvas, PauseMenu& pause, GameManager& gm) {
    GameObject& layer = ui.ModalLayer("PausePanel", canvas);
    // Big enough to cover the mission panel of a run's first seconds, and clear of the hint's
    // text below it.
    GameObject& card = ui.Node("Card", layer, kCentre, {0, 0}, {920, 640});
    card.AddComponent<ui::Image>().sprite = run_art::kCard;
    ui.Label("Title", card, kTop, {0, -105}, {560, 110}, 90, tune::kPausedTitle, kWhite,
             ui::Align::Center, true);
    // The card's corner, beside the title: the browser page's full-screen button, while paused.
    ui.PlatformButtonSpot(card, kTopRight, {-90, -90}, {132, 132});
    ui.Button("ResumeButton", card, kTop, {0, -265}, {560, 150}, run_art::kButton,
              tune::kResumeLabel, run_art::kPlayIcon, Call(&pause, &PauseMenu::Resume));
    engine::ComponentRef<PauseMenu> pauseRef(&pause);
    engine::ComponentRef<GameManager> gmRef(&gm);
    auto leave = [pauseRef, gmRef](void (GameManager::*how)()) {
        return [pauseRef, gmRef, how] {
            if (PauseMenu* p = pauseRef.get()) p->Resume();
            if (GameManager* g = gmRef.get()) (g->*how)();
        };
    };
    ui.Button("PauseRestartButton", card, kBottom, {-205, 115}, {380, 140}, run_art::kButtonGold,
              tune::kRestartLabel, run_art::kRestartIcon, leave(&GameManager::Restart));
    ui.Button("PauseHomeButton", card, kBottom, {205, 115}, {380, 140}, run_art::kButtonBlue,
              tune::kHomeLabel, run_art::kHomeIcon, leave(&GameManager::home));
    ShowEffects(card, nullptr);
    pause.pauseMenu = layer.ref();
}

}  // namespace

void BuildRunInterface(GameplayScene& scene) {
    engine::World& w = *scene.world;

    // Controllers. The time controller comes first, so that in a game-over frame its climb runs
    // before the run controller drops the scale again: the frame ends at the slow-motion factor.
    auto& time = w.CreateObject("TimeManager").AddComponent<TimeManager>();
    GameObject& gmObject = w.CreateObject("GameManager");
    auto& gm = gmObject.AddComponent<GameManager>();
    auto& music = gmObject.AddComponent<audio::AudioSource>();
    music.volume = tune::kMusicVolume;
    music.loop = true;
    gm.gamemusic = &music;
    gm.timeManager = &time;
    gm.gamemusic1 = audio::Clips::Get("music_run1");
    gm.gamemusic2 = audio::Clips::Get("music_run2");
    gm.gamemusic3 = audio::Clips::Get("music_run3");
    gm.adtime = tune::kAdTime;
    gm.setadtime = tune::kSetAdTime;
    gm.storePageAddress = tune::kStorePageAddress;
    engine::ObjectRef* ships[] = {&gm.player, &gm.player2, &gm.player3, &gm.player4, &gm.player5};
    for (int i = 0; i < 5; ++i)
        if (scene.ships[i]) *ships[i] = scene.ships[i]->ref();

    auto& pause = w.CreateObject("PauseMenu").AddComponent<PauseMenu>();
    auto& missions = w.CreateObject("MissionManager").AddComponent<MissionManager>();
    for (int i = 0; i < kMissionCount; ++i) missions.Record(i).Configure(i);
    w.CreateObject("Ads").AddComponent<Interstitial>();

    // Effects of a new best score, in the world just under the top of the view.
    gm._HFX = Celebration(w, "_HFX", {0, 3.4f, 0}, {1, 0.9f, 0.4f, 1}, {1, 0.5f, 0.1f, 0}, 40)
                  .gameObject()
                  .ref();
    gm.CelebFX = Celebration(w, "CelebFX", {0, 2.6f, 0}, {0.5f, 1, 1, 1}, {1, 0.3f, 0.9f, 0}, 80)
                     .gameObject()
                     .ref();

    // The interface, drawn in creation order: the display first, modal layers on top.
    GameObject& canvas = w.CreateObject("RunCanvas");
    canvas.AddComponent<ui::Canvas>().sortingOrder = 10;
    canvas.AddComponent<ui::RectTransform>().Stretch();
    auto& clicks = canvas.AddComponent<audio::AudioSource>();
    UiBuilder ui(w, &clicks, RunLook());

    BuildHitFeedback(ui, canvas);
    BuildHud(ui, canvas, gm, pause);
    // The run's passing displays: hidden while the run is over, so that the game-over screen
    // has the space below the heads-up display to itself.
    GameObject& play = ui.FullScreen("PlayLayer", canvas);
    gm.PlayLayer = play.ref();
    BuildRunPopups(ui, play, gm);
    GameObject& hudLayer = ui.FullScreen("HudLayer", play);
    BuildMissionPanels(ui, play, missions);
    BuildGameOver(ui, canvas, gm, missions);
    BuildContinue(ui, canvas, gm);
    BuildRateUs(ui, canvas, gm);
    BuildMissionFinished(ui, canvas, missions);
    BuildPausePanel(ui, canvas, pause, gm);

    scene.canvas = &canvas;
    scene.hudLayer = &hudLayer;
    scene.gameManager = &gm;
}
