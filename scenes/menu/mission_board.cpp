// The missions screen: the mission board and the list of the 25 missions.
#include "scenes/menu/menu_scene.h"
#include "scenes/menu/menu_texts.h"
#include "scenes/menu/menu_ui.h"

void BuildMissionBoard(MenuScene& scene) {
    MenuUi& ui = *scene.ui;
    ui.Screen(*scene.missionsRoot, menu_texts::kMissionsTitle);
}
