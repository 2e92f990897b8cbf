#include "scenes/gameplay/gameplay_scene.h"

// Run controller, heads-up display, panels, time and pause, mission tracking.
void BuildRunInterface(GameplayScene&) {}
