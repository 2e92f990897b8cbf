// Tells the player when progress is not being saved: called once per frame by the frame
// driver, it raises the in-game notice once for each new trouble the current preferences
// store reports (the file could not be used, was moved aside, a write failed).
#pragma once

namespace engine {
class World;
}

namespace backend {

void ShowStoreTrouble(engine::World& world);

}  // namespace backend
