// The shop screen of the main menu: gem packs, exchanges, timed offers.
#pragma once

#include "scenes/menu/menu_scene.h"

// Fills scene.shopRoot (a hidden full-screen root in the screens layer).
void BuildShop(MenuScene& scene);
