// The keys of desktop players. The pause key: the scene's pause controller, found by its
// registered name, is asked to pause (or to resume while time stands still), without the
// platform knowing the game's classes. The back key (Escape): the topmost back control the
// player can reach is pressed (see ui/back_control.h); a scene without one, such as a run,
// takes it as the pause key.
#pragma once

namespace engine {
class World;
}

namespace backend {

class FrameDriver;

// Calls PauseMenu.Pause, or PauseMenu.Resume when the time scale is 0. False when the scene
// has no pause controller.
bool TogglePause(engine::World& world);

// Presses the back control the player can reach, else toggles the pause. False when neither
// was there.
bool PressBackKey(FrameDriver& driver);

}  // namespace backend
