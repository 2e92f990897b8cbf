// The shop screen: for now a titled screen with a back button.
#include "scenes/menu/shop_content.h"

#include "scenes/menu/menu_ui.h"

void BuildShop(MenuScene& scene) {
    MenuUi& ui = *scene.ui;
    engine::GameObject& content = ui.Screen(*scene.shopRoot, "SHOP");
    ui.Label("Placeholder", content, MenuUi::kCentre, {0, 0}, {900, 80}, 40,
             "Packs, exchanges and offers come here.", menu_art::kMuted);
}
