// The main menu "MainMenu" (build index 0), where the game starts. It is built in parts, like
// the gameplay scene; each part adds its objects and fills in the references the others need,
// all inside one build, so every object exists before any creation work runs.
//
// What the player sees, bottom to top (later layers draw over earlier ones):
//   - the backdrop: a slowly scrolling starfield in the world, behind the canvas;
//   - the home screen: title, best score, the selected ship, PLAY, and the big tiles MISSIONS,
//     HANGAR and SHOP, with a row of round buttons (settings, statistics, help, online board);
//   - the screens, one full-screen layer each, hidden until opened: the missions screen (the
//     mission board, `missionsUi`), the hangar and the shop;
//   - the header: the stars and gems balances and the menu button, always on top of the
//     screens, so a balance changed anywhere shows at once;
//   - the modal panels (settings, statistics, help), the sliding menu `MMenu`, and the fade
//     panel that covers the screen while the scene comes up.
//
// Where the hangar and the shop hook in. The menu makes for each a full-screen root object
// (`hangarRoot`, `shopRoot`) in the screens layer, hidden, and a tile on the home screen plus a
// button in the sliding menu that show it (the header's "+" next to a balance opens the shop).
// `BuildHangar` (hangar_content.cpp) and `BuildShop` (shop_content.cpp) fill their root; they
// run after the frame and the header exist and before the mission board, so they may use:
//   - `world`, `canvas` (the menu canvas, 1080 x 1920 reference units) and their `...Root`;
//   - `ui`: the menu's widget helper (labels, pictures, buttons with the click sound, titled
//     screens with a back button, cards) and the picture names of menu_art.h;
//   - `starsBalance`, `gemsBalance`: the header's balance texts, which UIController refreshes
//     from TotalStars / TotalGems every frame (pulse them after a purchase, never write them);
//   - `clickSound` (plays "click"), `effects` (a player at the rewards' effect level for any
//     other sound: PlayOneShot a clip of the library), `music` (the menu's music player).
// A screen built with `MenuUi::Screen` closes itself with its back button; `OpenScreen` and
// `CloseScreen` below show and hide a root with the menu's transition. While a screen is shown
// the home screen steps aside and the starfield is the screen's backdrop.
#pragma once

#include "platform/audio/audio_source.h"
#include "platform/engine/world.h"

class UIController;
class MenuMissionManager;
class AudioManager;
class MenuUi;

struct MenuScene {
    engine::World* world = nullptr;
    engine::GameObject* camera = nullptr;  // the world camera of the backdrop (frame)
    engine::GameObject* canvas = nullptr;  // the menu canvas (frame)
    MenuUi* ui = nullptr;  // widget helper for the canvas; valid while the scene is built

    // Layers of the canvas, in drawing order (frame).
    engine::GameObject* homeLayer = nullptr;     // the home screen
    engine::GameObject* screensLayer = nullptr;  // missions, hangar, shop
    engine::GameObject* headerLayer = nullptr;   // the balances bar
    engine::GameObject* panelsLayer = nullptr;   // modal panels, sliding menu, fade

    // The full-screen roots of the screens, hidden until opened (frame).
    engine::GameObject* missionsRoot = nullptr;  // filled by BuildMissionBoard
    engine::GameObject* hangarRoot = nullptr;    // filled by BuildHangar
    engine::GameObject* shopRoot = nullptr;      // filled by BuildShop

    // The header's balance texts (frame); UIController writes them every frame.
    engine::GameObject* starsBalance = nullptr;
    engine::GameObject* gemsBalance = nullptr;

    // Sound players (sound part, made first): all follow the stored effect levels.
    audio::AudioSource* clickSound = nullptr;  // button clicks
    audio::AudioSource* effects = nullptr;     // other interface sounds (rewards, refusals)
    audio::AudioSource* music = nullptr;       // the menu's music (UIController.MenuMusic)
    AudioManager* audioManager = nullptr;

    UIController* controller = nullptr;   // (frame)
    MenuMissionManager* board = nullptr;  // (mission board)
};

void BuildMenuSound(MenuScene& scene);     // music and effect players, their levels
void BuildMenuFrame(MenuScene& scene);     // backdrop, canvas, home screen, header, roots
void BuildHangar(MenuScene& scene);        // hangar_content.cpp
void BuildShop(MenuScene& scene);          // shop_content.cpp
void BuildMissionBoard(MenuScene& scene);  // the missions screen and its list
void BuildMenuPanels(MenuScene& scene);    // settings, statistics, help, sliding menu, fade

// The whole scene, in the order above.
void BuildMainMenu(engine::World& world);

// Shows a screen root (closing the other screens of its layer); its slide-in plays as it is
// shown. Hides it again.
void OpenScreen(engine::GameObject& root);
void CloseScreen(engine::GameObject& root);
