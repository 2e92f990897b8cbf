// The hangar screen of the main menu: ship selection and unlocking, ship upgrades.
#pragma once

#include "scenes/menu/menu_scene.h"

// Fills scene.hangarRoot (a hidden full-screen root in the screens layer).
void BuildHangar(MenuScene& scene);
