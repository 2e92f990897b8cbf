// The menu's panels over the screens: settings, statistics, help, the sliding menu and the
// fade panel that covers the screen while the scene comes up.
#include <cmath>

#include "frontend/accessibility_switches.h"
#include "frontend/ui_controller.h"
#include "frontend/watch_runs.h"
#include "platform/engine/game_object.h"
#include "platform/runs/watch.h"
#include "platform/ui/back_control.h"
#include "platform/ui/rect_transform.h"
#include "run/audio_manager.h"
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
using namespace ui::anchor;

// A setting's row: icon, name (and a line under it), and its switch: the "on" button below, the
// "off" button drawn over it; `owner` shows the off button while the setting is off. Pressing
// the shown button flips the setting, then the sound levels follow the stored settings.
template <class Owner>
void SettingRow(MenuScene& scene, GameObject& card, const char* name, float y, const char* icon,
                const char* caption, Owner& owner, engine::ObjectRef& onButton,
                engine::ObjectRef& offButton, void (Owner::*turnOn)(), void (Owner::*turnOff)(),
                const char* line = nullptr) {
    MenuUi& ui = *scene.ui;
    // The row hangs from the card's top edge, so `y` is negative and grows downwards. Rows are 150
    // high, so a pitch of 170 (-250, then -420) leaves a gap of 20 between them.
    GameObject& row = ui.Node(name, card, kTop, {0, y}, {780, 150});
    art::StyleCard(row.AddComponent<ui::Image>(), {780, 150}, Tone::Glass);
    ui.Picture("Icon", row, kLeft, {80, 0}, {84, 84}, icon);
    // A null `line` selects the layout with one larger name centred on the row. With a line, the
    // name moves up by 36 and the line down by 30, so both fit the same 150 units.
    if (line) {  // a smaller name over its line
        ui.Label("Name", row, kLeft, {330, 36}, {380, 56}, 38, caption, art::kWhite,
                 ui::Align::Left, true);
        ui.Label("Line", row, kLeft, {330, -30}, {380, 84}, MenuUi::kLeastText, line, art::kMuted,
                 ui::Align::Left);
    } else {
        ui.Label("Name", row, kLeft, {310, 0}, {340, 80}, 44, caption, art::kWhite, ui::Align::Left,
                 true);
    }
    // `scene.audioManager` comes from BuildMenuSound, so that has to run first. The button
    // callbacks outlive this function, so they carry their own reference and test it at each press
    // instead of going back to `scene`.
    engine::ComponentRef<AudioManager> levels(scene.audioManager);
    auto relevel = [levels] {
        if (AudioManager* m = levels.get()) m->ApplyStoredSettings();
    };
    // Wraps a handler so that the stored settings are applied after it. The order matters:
    // applying first would use the levels from before the press. The returned closure holds copies
    // of `call` and `relevel`, since the locals captured by reference here are gone once the row
    // is built. Vibration and accessibility rows go through the same path.
    auto action = [&](void (Owner::*handler)()) {
        std::function<void()> call = ui::Call(&owner, handler);
        return [call, relevel] {
            call();
            relevel();
        };
    };
    constexpr Vec2 kSwitch{240, 132};
    // Both buttons share one position and size, so a press hits the same spot whichever is shown.
    // Each is wired to the opposite state: the "on" picture calls `turnOff`, the "off" picture
    // calls `turnOn`. The height of 132 is the least size of a control.
    GameObject& on = ui.Button("OnButton", row, kRight, {-140, 0}, kSwitch, Tone::Green, nullptr,
                               nullptr, action(turnOff));
    // Button has already set a face drawn for its tone; the switch picture replaces it. The
    // caption and icon are null, so the picture is all the player sees.
    on.GetComponent<ui::Image>()->sprite = art::kSwitchOn;
    GameObject& off = ui.Button("OffButton", row, kRight, {-140, 0}, kSwitch, Tone::Grey, nullptr,
                                nullptr, action(turnOn));
    off.GetComponent<ui::Image>()->sprite = art::kSwitchOff;
    // These are the owner's own fields, passed in by reference. Filling them is what ties the row
    // to the owner, so a new row needs its own pair of fields there.
    onButton = on.ref();
    offButton = off.ref();
}

void BuildSettings(MenuScene& scene, UIController& c) {
    MenuUi& ui = *scene.ui;
    GameObject& root = ui.FullScreen("Spanel", *scene.panelsLayer);
    // The card's height is tied to the rows below: the last one, centred at -980, ends at -1055,
    // and the note sits 70 above the bottom, at -1150. Another row needs a taller card.
    GameObject& card =
        ui.Modal(root, txt::kSettings, {900, 1220}, ui::Call(&c, &UIController::settingsclose));
    SettingRow(scene, card, "MusicRow", -250, art::kNote, txt::kMusic, c, c.musiconbutton,
               c.musicoffbutton, &UIController::muscion, &UIController::musicoff);
    SettingRow(scene, card, "EffectsRow", -420, art::kSpeaker, txt::kEffects, c, c.SFXONbutton,
               c.SFXOFFbutton, &UIController::sfxon, &UIController::sfxoff);
    SettingRow(scene, card, "VibrationRow", -590, art::kVibrate, txt::kVibration, c, c.vibonbutton,
               c.viboffbutton, &UIController::vibon, &UIController::viboff);

    // Accessibility: calmer flashes and no shake, bigger bullets. Its switches keep their own
    // keys; the run reads them when it starts.
    auto& a11y = root.AddComponent<AccessibilitySwitches>();
    ui.Label("AccessibilityTitle", card, kTop, {0, -710}, {780, 60}, MenuUi::kLeastText,
             txt::kAccessibility, art::kMuted, ui::Align::Left, true);
    // The owner of this row and the next is the `a11y` component instead of the controller, so
    // their button references and handlers come from it. They also pass a second line, which
    // selects the two-line layout.
    SettingRow(scene, card, "ReducedFlashingRow", -810, art::kEye, txt::kReducedFlashing, a11y,
               a11y.reducedOnButton, a11y.reducedOffButton,
               &AccessibilitySwitches::reducedflashingon,
               &AccessibilitySwitches::reducedflashingoff, txt::kReducedFlashingLine);
    SettingRow(scene, card, "BigBulletsRow", -980, art::kBigShot, txt::kBigBullets, a11y,
               a11y.bigBulletsOnButton, a11y.bigBulletsOffButton,
               &AccessibilitySwitches::bigbulletson, &AccessibilitySwitches::bigbulletsoff,
               txt::kBigBulletsLine);
    ui.Label("Note", card, kBottom, {0, 70}, {800, 50}, 36, txt::kSettingsNote, art::kFaint);
    // The controller reaches the panel through this reference. Modal has already hidden the root,
    // so nothing shows until the panel is opened.
    c.Spanel = root.ref();
}

// Builds one row of icon, caption and number, and hands the number's text back through
// `valueText`, a field of the controller. The "0" is only the text it starts with.
void StatRow(MenuUi& ui, GameObject& card, const char* name, float y, const char* icon,
             engine::Color iconColor, const char* caption, engine::ObjectRef& valueText) {
    GameObject& row = ui.Node(name, card, kTop, {0, y}, {780, 140});
    art::StyleCard(row.AddComponent<ui::Image>(), {780, 140}, Tone::Glass);
    ui.Picture("Icon", row, kLeft, {75, 0}, {76, 76}, icon, iconColor);
    ui.Label("Name", row, kLeft, {320, 0}, {380, 70}, 36, caption, art::kMuted, ui::Align::Left,
             true);
    valueText = ui::Ref(ui.Label("Value", row, kRight, {-130, 0}, {220, 90}, 60, "0", art::kWhite,
                                 ui::Align::Right, true));
}

void BuildStatistics(MenuScene& scene, UIController& c) {
    MenuUi& ui = *scene.ui;
    GameObject& root = ui.FullScreen("StatsPanel", *scene.panelsLayer);
    // Kept runs are offered where the program can show a replay (the desktop's window).
    const bool watchable = runs::CurrentViewer() != nullptr;
    // The height follows the content. Without replays the last row, centred at -560 and 140 high,
    // ends at -630 in a card of 760; with them the last button, centred at -920, ends at -990 in a
    // card of 1100.
    GameObject& card = ui.Modal(root, txt::kStatistics, {900, watchable ? 1100.f : 760.f},
                                ui::Call(&c, &UIController::StatsClose));
    StatRow(ui, card, "EnemiesRow", -240, art::kSkull, {1, 0.55f, 0.45f, 1}, txt::kEnemiesDestroyed,
            c.TotalEnemies);
    StatRow(ui, card, "MiniBossesRow", -400, art::kSkull, {0.8f, 0.6f, 1, 1},
            txt::kMiniBossesDestroyed, c.MiniBossesKilled);
    StatRow(ui, card, "BossesRow", -560, art::kTrophy, {1, 1, 1, 1}, txt::kBossesDefeated,
            c.BossesKilled);
    // Set before the early return below, so the controller gets its panel whether or not replays
    // can be shown.
    c.StatsPanel = root.ref();
    if (!watchable) return;
    // The kept runs, played again in the replay view.
    auto& watch = root.AddComponent<WatchRuns>();
    // The component keeps references to both of its buttons, and the buttons call back into it. It
    // therefore has to be added to the root before they are made.
    watch.WatchBestButton =
        ui.Button("WatchBestButton", card, kTop, {0, -750}, {780, 140}, Tone::Blue,
                  txt::kWatchBestRun, art::kPlay, ui::Call(&watch, &WatchRuns::WatchBestRun))
            .ref();
    watch.WatchLastButton =
        ui.Button("WatchLastButton", card, kTop, {0, -920}, {780, 140}, Tone::Blue,
                  txt::kWatchLastRun, art::kPlay, ui::Call(&watch, &WatchRuns::WatchLastRun))
            .ref();
}

void BuildHelp(MenuScene& scene, UIController& c) {
    MenuUi& ui = *scene.ui;
    GameObject& root = ui.FullScreen("HelpPanel", *scene.panelsLayer);
    GameObject& card =
        ui.Modal(root, txt::kHelp, {920, 1120}, ui::Call(&c, &UIController::CloseHelpPanel));
    // Points are 140 apart, so the six lines run from -220 to -920 and the last text box ends at
    // -985 in a card of 1120. A seventh would be centred at -1060 and end at -1125, past the
    // card's edge.
    float y = -220;
    for (const char* line : txt::kHelpLines) {
        ui.Picture("Bullet", card, kTopLeft, {80, y}, {40, 40}, run_art::kBullet);
        ui.Label("Line", card, kTopLeft, {470, y}, {740, 130}, 38, line, art::kWhite,
                 ui::Align::Left);
        y -= 140;
    }
    c.HelpPanel = root.ref();
}

// The sliding menu: a drawer from the right edge over a shade. The animator lives on the
// always-shown root; "PanelOpen" shows the shade and slides the drawer in, "PanelClose" slides
// it out and hides both at the end.
void BuildSlidingMenu(MenuScene& scene, UIController& c) {
    MenuUi& ui = *scene.ui;
    GameObject& root = ui.FullScreen("MMenu", *scene.panelsLayer);
    GameObject& shade = ui.FullScreen("Shade", root);
    ui.TouchBlocker(shade, {1, 1, 1, 1}, art::kShade);
    // The shade doubles as a close button: a press beside the drawer closes the menu.
    shade.AddComponent<ui::Button>().AddListener(ui::Call(&c, &UIController::MenuClose));
    constexpr float kWidth = 640;
    // The drawer starts in its closed place: its centre is 320 to the right of the screen's right
    // edge, so its left side just touches that edge.
    GameObject& drawer = ui.Node("Drawer", root, kRight, {kWidth / 2, 0}, {kWidth, 1920});
    art::StyleCard(drawer.AddComponent<ui::Image>(), {kWidth, 1920}, Tone::Navy);
    ui.Label("Title", drawer, kTopLeft, {200, -95}, {320, 90}, 56, txt::kMenu, art::kWhite,
             ui::Align::Left, true);
    ui.IconButton("CloseButton", drawer, kTopRight, {-92, -95}, 124, Tone::Red, art::kClose,
                  ui::Call(&c, &UIController::MenuClose))
        .AddComponent<ui::BackControl>();

    // The three roots are dereferenced here, so BuildMenuFrame must have made them. The entries
    // keep references and test them when pressed.
    engine::ObjectRef missions = scene.missionsRoot->ref(), hangar = scene.hangarRoot->ref(),
                      shop = scene.shopRoot->ref();
    engine::ComponentRef<UIController> ref(&c);
    // Adds closing the menu to an entry's action, after the action has run. The action is copied
    // into the closure because the `entries` array lives only until this function returns.
    auto thenClose = [ref](std::function<void()> f) {
        return [ref, f] {
            f();
            if (UIController* u = ref.get()) u->MenuClose();
        };
    };
    auto openScreen = [](engine::ObjectRef r) {
        return [r] {
            if (GameObject* o = r.get()) OpenScreen(*o);
        };
    };
    struct Entry {
        const char* name;
        const char* icon;
        const char* caption;
        std::function<void()> action;
    };
    // The order here is the order from top to bottom. Missions is the one entry with two steps: it
    // shows the screen, then tells the controller through MissionOpen.
    const Entry entries[] = {
        {"MissionsEntry", art::kFlag, txt::kMissions,
         [missions, ref] {
             if (GameObject* m = missions.get()) OpenScreen(*m);
             if (UIController* u = ref.get()) u->MissionOpen();
         }},
        {"HangarEntry", art::kWrench, txt::kHangar, openScreen(hangar)},
        {"ShopEntry", art::kCart, txt::kShop, openScreen(shop)},
        {"SettingsEntry", art::kGear, txt::kSettings, ui::Call(&c, &UIController::settingsopen)},
        {"StatsEntry", art::kChart, txt::kStatistics, ui::Call(&c, &UIController::StatsOpen)},
        {"HelpEntry", art::kHelp, txt::kHelp, ui::Call(&c, &UIController::HelpPanelOPen)},
        {"BoardEntry", art::kPodium, txt::kBoard, ui::Call(&c, &UIController::FaceBookLoginScene)},
    };
    // Entries are 165 apart, so the seven run from -290 to -1280. The last ends at -1350, well
    // inside the drawer's 1920.
    float y = -290;
    for (const Entry& e : entries) {
        GameObject& b = ui.Button(e.name, drawer, kTop, {0, y}, {560, 140}, Tone::Glass, e.caption,
                                  e.icon, thenClose(e.action));
        // Gives the captions one font size whatever their length. Children without a Text, or with
        // an empty reference, are skipped.
        for (const engine::ObjectRef& child : b.children())
            if (auto* caption = child ? child->GetComponent<ui::Text>() : nullptr)
                caption->fontSize = 44;
        y -= 165;
    }

    auto& animator = root.AddComponent<ui::Animator>();
    engine::ObjectRef shadeRef = shade.ref(), drawerRef = drawer.ref();
    // Both clips share this step, which places everything from `t` alone and remembers nothing
    // between calls. At t = 0.5, k is 0.875: opening puts the drawer at x = 320 - 640 * 0.875 =
    // -240, while closing has `shown` at 0.125 and x = 240. Fully open is -320.
    auto slide = [shadeRef, drawerRef](float t, bool opening) {
        GameObject* s = shadeRef.get();
        GameObject* d = drawerRef.get();
        if (!s || !d) return;
        float k = 1 - (1 - t) * (1 - t) * (1 - t);  // ease out
        float shown = opening ? k : 1 - k;          // 0 closed .. 1 open
        // Opening activates both objects from its first step. Closing keeps them active until `t`
        // reaches 1, so the slide out stays visible and the shade stops taking touches only at the
        // end.
        s->SetActive(opening || t < 1);
        d->SetActive(opening || t < 1);
        d->GetComponent<ui::RectTransform>()->anchoredPosition.x = kWidth / 2 - kWidth * shown;
        s->GetComponent<ui::Image>()->color.a = shown;
    };
    animator.clips.push_back(
        {"PanelOpen", txt::kDrawerSeconds, [slide](GameObject&, float t) { slide(t, true); }});
    animator.clips.push_back(
        {"PanelClose", txt::kDrawerSeconds, [slide](GameObject&, float t) { slide(t, false); }});
    // No clip has run yet, so the closed state is set by hand: both objects hidden, with the
    // drawer already at its closed position.
    shade.SetActive(false);
    drawer.SetActive(false);
    c.MMenu = &animator;
}

// The panel is left active and starts fully opaque, so it covers the scene from the start;
// MenuFadeOut then takes `seconds` for the fade. It is the last child added to the panels layer,
// which puts it over the other panels.
void BuildFade(MenuScene& scene, UIController& c) {
    MenuUi& ui = *scene.ui;
    GameObject& fade = ui.FullScreen("Fpanel", *scene.panelsLayer);
    fade.GetComponent<ui::RectTransform>()->fillsScreen = true;  // to every edge of the screen
    auto& image = fade.AddComponent<ui::Image>();
    image.sprite = "rect";
    image.color = {0.01f, 0.015f, 0.04f, 1};
    fade.AddComponent<MenuFadeOut>().seconds = txt::kFadeSeconds;
    c.Fpanel = fade.ref();
}

}  // namespace

// Needs the controller, the widget helper, the panels layer, the three screen roots and the audio
// manager to be set already. The fade is built last so that it covers the panels made before it.
void BuildMenuPanels(MenuScene& scene) {
    UIController& c = *scene.controller;
    BuildSettings(scene, c);
    BuildStatistics(scene, c);
    BuildHelp(scene, c);
    BuildSlidingMenu(scene, c);
    BuildFade(scene, c);
}
