/*
 * Handles the pause and back keys by finding the game's pause menu through reflection and calling
 * a method on it by name. Each press is noted for the recording first, even if nothing then
 * responds to it.
 */
#include "platform/backend/pause_key.h"

#include "platform/backend/frame_driver.h"

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/time.h"
#include "platform/engine/world.h"
#include "platform/recording/recorder.h"
#include "platform/ui/back_control.h"

namespace backend {

namespace {

bool PauseOrResume(engine::World& world) {
    const reflect::ClassDesc* cls = reflect::FindClass("PauseMenu");
    if (!cls) return false;
    engine::Component* target = nullptr;
    // Takes the first active component of exactly this class, skipping empty slots.
    for (engine::Component* c : world.components())
        if (c && &c->Class() == cls && c->gameObject().activeInHierarchy()) {
            target = c;
            break;
        }
    if (!target) return false;
    // A time scale of exactly 0 counts as paused.
    const reflect::MethodDesc* m = cls->Method(engine::Time::timeScale == 0 ? "Resume" : "Pause");
    if (!m || m->arity != 0) return false;
    return m->invoke(target, {}).empty();
}

}  // namespace

bool TogglePause(engine::World& world) {
    replay::Recorder::Note(replay::Event::PauseKey);
    return PauseOrResume(world);
}

bool PressBackKey(FrameDriver& driver) {
    replay::Recorder::Note(replay::Event::BackKey);
    // The pause toggle is tried only when no back control took the press.
    return ui::PressBackControl(driver.layout()) || PauseOrResume(driver.world());
}

}  // namespace backend
