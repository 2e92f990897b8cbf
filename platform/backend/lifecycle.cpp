#include "platform/backend/lifecycle.h"

#include "platform/engine/time.h"
#include "platform/engine/world.h"

namespace backend {

void Lifecycle::FocusChanged(engine::World& world, bool focused) {
    if (engine::Application::isFocused == focused) return;
    engine::Application::isFocused = focused;
    world.NotifyFocus(focused);
}

void Lifecycle::SentToBackground(engine::World& world) {
    if (background_) return;
    background_ = true;
    world.NotifyPause(true);
}

void Lifecycle::BroughtBack(engine::World& world) {
    if (!background_) return;
    background_ = false;
    FocusChanged(world, true);
    world.NotifyPause(false);
}

void Lifecycle::Ending(engine::World& world) {
    if (ended_) return;
    ended_ = true;
    world.NotifyQuit();
}

}  // namespace backend
