// The hangar screen: for now a titled screen with a back button.
#include "scenes/menu/hangar_content.h"

#include "scenes/menu/menu_ui.h"

void BuildHangar(MenuScene& scene) {
    MenuUi& ui = *scene.ui;
    engine::GameObject& content = ui.Screen(*scene.hangarRoot, "HANGAR");
    ui.Label("Placeholder", content, MenuUi::kCentre, {0, 0}, {900, 80}, 40,
             "Ships and upgrades come here.", menu_art::kMuted);
}
