// The online board's scene "01_MainMenu" (build index 2): the login, the player's best score
// and the board of the ten best, reached from the main menu.
#pragma once

#include "platform/engine/world.h"

void BuildOnlineScene(engine::World& world);
