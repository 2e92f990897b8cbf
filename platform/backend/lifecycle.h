// The application's life as a phone reports it, from whatever a backend sees: a desktop
// window that is minimised and restored or loses its focus, a browser page that is hidden.
// It tells the world of focus changes and of being sent to the background and brought back,
// each once, and in a phone's order on the way back: the focus first, then the return from
// the background, so that a run comes back paused, with its pause panel. And it tells the
// world once that the program ends in good order (the window closed, a stop signal, the end
// of a scenario), so that the game keeps what it has not kept yet.
#pragma once

namespace engine {
class World;
}

namespace backend {

class Lifecycle {
public:
    void FocusChanged(engine::World& world, bool focused);
    void SentToBackground(engine::World& world);
    void BroughtBack(engine::World& world);
    void Ending(engine::World& world);

    bool inBackground() const { return background_; }

private:
    bool background_ = false;
    bool ended_ = false;
};

}  // namespace backend
