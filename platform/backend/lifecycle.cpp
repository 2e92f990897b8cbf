/*
 * Turns a backend's possibly repeated window reports into single notices to the world. Each
 * handler returns early if the state has not changed, and updates that state before notifying.
 * Focus and background changes are noted in the recording ahead of the notice, so the event comes
 * before its effects.
 */
#include "platform/backend/lifecycle.h"

#include "platform/engine/time.h"
#include "platform/engine/world.h"
#include "platform/recording/recorder.h"

namespace backend {

void Lifecycle::FocusChanged(engine::World& world, bool focused) {
    if (engine::Application::isFocused == focused) return;
    replay::Recorder::Note(focused ? replay::Event::FocusGained : replay::Event::FocusLost);
    engine::Application::isFocused = focused;
    world.NotifyFocus(focused);
}

void Lifecycle::SentToBackground(engine::World& world) {
    if (background_) return;
    background_ = true;
    replay::Recorder::Note(replay::Event::Background);
    world.NotifyPause(true);
}

void Lifecycle::BroughtBack(engine::World& world) {
    if (!background_) return;
    background_ = false;
    // Does nothing if focus has already returned.
    FocusChanged(world, true);
    replay::Recorder::Note(replay::Event::Foreground);
    world.NotifyPause(false);
}

void Lifecycle::Ending(engine::World& world) {
    if (ended_) return;
    ended_ = true;
    world.NotifyQuit();
    replay::Recorder::EndActive();  // what the run banked on its way out is in it
}

}  // namespace backend
