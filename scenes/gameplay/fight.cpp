#include "scenes/gameplay/gameplay_scene.h"

// Enemy spawner, pickups, mini-boss and boss encounters, backdrop.
void BuildFight(GameplayScene&) {}
