// The frame of the main menu: the starfield behind it, the canvas and its layers, the home
// screen, the header with the balances, the roots of the screens, and the menu's controller.
#include "frontend/sound_note.h"
#include "frontend/ui_controller.h"
#include "platform/engine/game_object.h"
#include "platform/render/camera.h"
#include "platform/render/sprite_renderer.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "run/audio_manager.h"
#include "scenes/backdrop/star_layers.h"
#include "scenes/menu/menu_effects.h"
#include "scenes/menu/menu_scene.h"
#include "scenes/menu/menu_texts.h"
#include "scenes/menu/menu_ui.h"
#include "services/run_tickets.h"

namespace {

using engine::GameObject;
using engine::Vec2;
using Tone = menu_art::Tone;
namespace art = menu_art;
namespace txt = menu_texts;
using namespace ui::anchor;

constexpr float kFeedbackVolume = 0.35f;  // the effects switches' shot, heard in any setting

// Stars drift down slowly behind the menu, on the run's starfield pictures, past a planet.
// (No nebula: its soft layers cost a software renderer more than the whole menu.)
void BuildBackdrop(MenuScene& scene) {
    engine::World& w = *scene.world;
    auto& cam = w.CreateObject("Main Camera", "MainCamera");
    auto& camera = cam.AddComponent<render::Camera>();
    camera.orthographicSize = 5;
    camera.background = {0.015f, 0.02f, 0.06f, 1};
    scene.camera = &cam;

    auto& root = w.CreateObject("Backdrop");
    backdrop::AddStarLayers(w, root, {-0.2f, -0.45f, -0.9f});
    auto& planet = w.CreateObject("Planet", "Untagged", &root);
    planet.SetPosition({2.55f, 0.9f, 0});
    auto& ball = planet.AddComponent<render::SpriteRenderer>();
    ball.shape = "fight.planet";
    ball.size = {2.0f, 2.0f};
    ball.sortingOrder = -97;
    ball.color = {1, 1, 1, 0.7f};
}

// A big square tile with an icon over its caption.
GameObject& Tile(MenuUi& ui, const char* name, GameObject& parent, Vec2 pos, Tone tone,
                 const char* icon, const char* caption, std::function<void()> action) {
    constexpr Vec2 kSize{300, 250};
    GameObject& tile = ui.Button(name, parent, kBottom, pos, kSize, tone, nullptr, nullptr, action);
    ui.Picture("Icon", tile, kCentre, {0, 28}, {112, 112}, icon);
    ui.Label("Caption", tile, kBottom, {0, 46}, {280, 60}, 44, caption, art::kWhite,
             ui::Align::Center, true);
    return tile;
}

// A round button with a small caption under it.
void RoundButton(MenuUi& ui, const char* name, GameObject& parent, Vec2 pos, const char* icon,
                 const char* caption, std::function<void()> action) {
    ui.IconButton(name, parent, kBottom, pos, 132, Tone::Glass, icon, std::move(action));
    ui.Label("Caption", parent, kBottom, {pos.x, pos.y - 104}, {260, 48}, MenuUi::kLeastText,
             caption, art::kMuted, ui::Align::Center, true);
}

// A fresh install is silent: a small pill in the gap between the ship and PLAY says so and
// offers to turn sound on. It covers nothing that can be pressed.
void BuildSoundNote(MenuScene& scene, GameObject& home) {
    MenuUi& ui = *scene.ui;
    GameObject& keeper = scene.world->CreateObject("SoundNote");
    auto& note = keeper.AddComponent<SoundNote>();
    constexpr Vec2 kSize{780, 140};
    GameObject& pill = ui.Node("SoundOffNote", home, kCentre, {0, -42}, kSize);
    pill.AddComponent<ui::Image>().sprite = art::Pill(kSize, Tone::Glass);
    ui.Picture("Icon", pill, kLeft, {56, 0}, {56, 56}, art::kSpeaker);
    ui.Label("Text", pill, kLeft, {240, 0}, {300, 100}, MenuUi::kLeastText, txt::kSoundIsOff,
             art::kWhite, ui::Align::Left, true);
    engine::ComponentRef<SoundNote> ref(&note);
    GameObject& turnOn =
        ui.Button("TurnOnButton", pill, kRight, {-160, 0}, {300, MenuUi::kLeastControl},
                  Tone::Green, txt::kTurnOn, nullptr, [ref] {
                      if (SoundNote* n = ref.get()) n->TurnOn();
                  });
    engine::ComponentRef<AudioManager> levels(scene.audioManager);
    note.relevel = [levels] {
        if (AudioManager* m = levels.get()) m->ApplyStoredSettings();
    };
    note.note = pill.ref();
    note.button = turnOn.ref();
    pill.SetActive(SoundNote::Wanted());
}

void BuildHome(MenuScene& scene, UIController& controller) {
    MenuUi& ui = *scene.ui;
    GameObject& home = *scene.homeLayer;

    ui.Label("Title", home, kTop, {0, -330}, {1060, 140}, 100, txt::kTitle, {0.80f, 0.93f, 1, 1},
             ui::Align::Center, true);
    ui.Picture("Swoosh", home, kTop, {0, -410}, {760, 34}, art::kTitle);
    ui.Label("Subtitle", home, kTop, {0, -460}, {900, 50}, 36, txt::kSubtitle, art::kMuted,
             ui::Align::Center, true);

    // The best score, in a pill under the title.
    GameObject& best = ui.Node("Best", home, kTop, {0, -560}, {460, 100});
    best.AddComponent<ui::Image>().sprite = art::Pill({460, 100}, Tone::Glass);
    ui.Picture("Trophy", best, kLeft, {62, 0}, {64, 64}, art::kTrophy);
    ui.Label("Label", best, kLeft, {160, 0}, {110, 60}, 36, txt::kBest, art::kMuted,
             ui::Align::Left, true);
    controller.HScore = ui::Ref(ui.Label("HScore", best, kRight, {-130, 0}, {220, 80}, 54, "0",
                                         art::kGold, ui::Align::Right, true));

    // The selected ship, in a halo.
    ui.Picture("Halo", home, kCentre, {0, 170}, {620, 620}, art::kGlow);
    GameObject& ship = ui.Picture("Ship", home, kCentre, {0, 170}, {330, 330}, "").gameObject();
    ship.AddComponent<MenuShipPreview>();
    ship.AddComponent<MenuBreathe>();

    GameObject& play =
        ui.Button("PlayButton", home, kCentre, {0, -230}, {620, 190}, Tone::Green, txt::kPlay,
                  art::kPlay, ui::Call(&controller, &UIController::gameplay));
    play.AddComponent<MenuBreathe>().amount = 0.025f;

    // The three screens.
    engine::ObjectRef missions = scene.missionsRoot->ref(), hangar = scene.hangarRoot->ref(),
                      shop = scene.shopRoot->ref();
    engine::ComponentRef<UIController> ref(&controller);
    Tile(ui, "MissionsTile", home, {-340, 470}, Tone::Gold, art::kFlag, txt::kMissions,
         [missions, ref] {
             if (GameObject* m = missions.get()) OpenScreen(*m);  // closes the other screens
             if (UIController* c = ref.get()) c->MissionOpen();
         });
    Tile(ui, "HangarTile", home, {0, 470}, Tone::Blue, art::kWrench, txt::kHangar, [hangar] {
        if (GameObject* h = hangar.get()) OpenScreen(*h);
    });
    Tile(ui, "ShopTile", home, {340, 470}, Tone::Purple, art::kCart, txt::kShop, [shop] {
        if (GameObject* s = shop.get()) OpenScreen(*s);
    });

    // Settings, statistics, help and the online board.
    RoundButton(ui, "SettingsButton", home, {-390, 210}, art::kGear, txt::kSettings,
                ui::Call(&controller, &UIController::settingsopen));
    RoundButton(ui, "StatsButton", home, {-130, 210}, art::kChart, txt::kStatistics,
                ui::Call(&controller, &UIController::StatsOpen));
    RoundButton(ui, "HelpButton", home, {130, 210}, art::kHelp, "HELP",
                ui::Call(&controller, &UIController::HelpPanelOPen));
    RoundButton(ui, "BoardButton", home, {390, 210}, art::kPodium, txt::kBoard,
                ui::Call(&controller, &UIController::FaceBookLoginScene));

    BuildSoundNote(scene, home);
}

// A balance in the header: a pill with the currency's icon, the count, and a "+" that opens
// the shop (the whole pill is the button: a big target).
GameObject& Balance(MenuScene& scene, const char* name, Vec2 pos, const char* icon,
                    engine::Color color) {
    MenuUi& ui = *scene.ui;
    constexpr Vec2 kSize{340, MenuUi::kLeastControl};
    engine::ObjectRef shop = scene.shopRoot->ref();
    GameObject& pill = ui.Button(name, *scene.headerLayer, kTopLeft, pos, kSize, Tone::Glass,
                                 nullptr, nullptr, [shop] {
                                     if (GameObject* s = shop.get()) OpenScreen(*s);
                                 });
    pill.GetComponent<ui::Image>()->sprite = art::Pill(kSize, Tone::Glass);
    ui.Picture("Icon", pill, kLeft, {54, 0}, {70, 70}, icon);
    ui.Picture("Plus", pill, kRight, {-50, 0}, {68, 68}, art::kPlus);
    // The count keeps to the room between the icon and the "+"; a long one is drawn smaller.
    return ui
        .Label("Count", pill, kLeft, {174, 0}, {148, 80}, 44, "0", color, ui::Align::Left, true)
        .gameObject();
}

void BuildHeader(MenuScene& scene, UIController& controller) {
    MenuUi& ui = *scene.ui;
    GameObject& header = *scene.headerLayer;
    // The bar itself is the starfield: nothing scrolls under it. It still takes its touches.
    auto& strip = ui.Picture("Strip", header, kTop, {0, -MenuUi::kHeaderHeight / 2},
                             {1080, MenuUi::kHeaderHeight}, "rect", {0, 0, 0, 0});
    strip.raycastTarget = true;
    auto& edge = ui.Picture("Edge", header, kTop, {0, -MenuUi::kHeaderHeight}, {1080, 3}, "rect",
                            {0.35f, 0.58f, 1, 0.45f});
    for (ui::Image* across : {&strip, &edge}) {  // the whole width of a wide screen
        auto* rt = across->gameObject().GetComponent<ui::RectTransform>();
        rt->anchorMin.x = 0;
        rt->anchorMax.x = 1;
        rt->sizeDelta.x = 0;
    }

    scene.starsBalance = &Balance(scene, "StarsBalance", {205, -95}, art::kStar, art::kGold);
    scene.gemsBalance = &Balance(scene, "GemsBalance", {570, -95}, art::kGem, art::kCyan);
    controller.TotalStars = scene.starsBalance->ref();
    controller.TotalGems = scene.gemsBalance->ref();

    ui.IconButton("MenuButton", header, kTopRight, {-92, -95}, 132, Tone::Glass, art::kMenu,
                  ui::Call(&controller, &UIController::MenuOpen));
    // Between the gems and the menu button: the browser page's full-screen button.
    ui.PlatformButtonSpot(header, kTopRight, {-249, -95}, {132, 132});
}

}  // namespace

void OpenScreen(GameObject& root) {
    // One screen at a time: opening one closes the others of its layer.
    if (GameObject* layer = root.parent())
        for (const engine::ObjectRef& sibling : layer->children())
            if (GameObject* s = sibling.get(); s && s != &root) s->SetActive(false);
    root.SetActive(true);
}

void CloseScreen(GameObject& root) {
    root.SetActive(false);
}

void BuildMenuFrame(MenuScene& scene) {
    engine::World& w = *scene.world;
    BuildBackdrop(scene);

    // The controller, with its own player for the switches' feedback.
    GameObject& controllerObject = w.CreateObject("UIController");
    auto& controller = controllerObject.AddComponent<UIController>();
    controllerObject.AddComponent<audio::AudioSource>().volume = kFeedbackVolume;
    controller.soundshoot = audio::Clips::Get("shot");
    controller.MenuMusic = scene.music;
    scene.controller = &controller;
    // The next run's ticket is fetched here, and a new best run the board has not seen goes up.
    controllerObject.AddComponent<RunTicketFetcher>();

    GameObject& canvas = w.CreateObject("MenuCanvas");
    canvas.AddComponent<ui::Canvas>().sortingOrder = 10;
    canvas.AddComponent<ui::RectTransform>().Stretch();
    scene.canvas = &canvas;
    MenuUi& ui = *scene.ui;

    scene.homeLayer = &ui.FullScreen("Home", canvas);
    scene.screensLayer = &ui.FullScreen("Screens", canvas);
    scene.headerLayer = &ui.FullScreen("Header", canvas);
    scene.panelsLayer = &ui.FullScreen("Panels", canvas);

    auto screen = [&](const char* name) {
        GameObject& root = ui.FullScreen(name, *scene.screensLayer);
        root.AddComponent<MenuSlideIn>().seconds = txt::kScreenSlideSeconds;
        root.SetActive(false);
        return &root;
    };
    scene.missionsRoot = screen("MissionsScreen");
    scene.hangarRoot = screen("HangarScreen");
    scene.shopRoot = screen("ShopScreen");
    controller.missionsUi = scene.missionsRoot->ref();
    controller.MissionPanel = scene.missionsRoot->ref();

    BuildHome(scene, controller);
    BuildHeader(scene, controller);

    // The home screen steps aside while a screen covers it (the stars still show through).
    auto& link = canvas.AddComponent<MenuVisibilityLink>();
    link.watched = {scene.missionsRoot->ref(), scene.hangarRoot->ref(), scene.shopRoot->ref()};
    link.target = scene.homeLayer->ref();
    link.whileNoneShown = true;
}
