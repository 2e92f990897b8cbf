#include "scenes/gameplay/gameplay_scene.h"

// Audio levels of the gameplay scene's players and the scene loaders.
void BuildSound(GameplayScene&) {}
