/*
 * Builds the menu by passing one MenuScene through the part builders in dependency order; the
 * widget helper lives only for this call.
 */
#include "scenes/menu/menu_scene.h"

#include "scenes/menu/hangar_content.h"
#include "scenes/menu/menu_ui.h"
#include "scenes/menu/shop_content.h"

void BuildMainMenu(engine::World& world) {
    MenuScene scene;
    scene.world = &world;
    BuildMenuSound(scene);
    MenuUi ui(world, *scene.clickSound);
    scene.ui = &ui;
    BuildMenuFrame(scene);
    BuildHangar(scene);
    BuildShop(scene);
    BuildMissionBoard(scene);
    BuildMenuPanels(scene);
    scene.ui = nullptr;
}
