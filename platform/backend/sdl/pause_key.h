// The pause key of desktop players: the scene's pause controller, found by its registered
// name, is asked to pause (or to resume while time stands still), without the platform
// knowing the game's classes.
#pragma once

namespace engine {
class World;
}

namespace sdl {

// Calls PauseMenu.Pause, or PauseMenu.Resume when the time scale is 0. False when the scene
// has no pause controller.
bool TogglePause(engine::World& world);

}  // namespace sdl
