/*
 * Turns a key press into a method call found through reflection, on the first PauseMenu component
 * whose object is active in the hierarchy.
 */
#include "platform/backend/pause_key.h"

#include "platform/backend/frame_driver.h"

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/time.h"
#include "platform/engine/world.h"
#include "platform/ui/back_control.h"

namespace backend {

bool TogglePause(engine::World& world) {
    const reflect::ClassDesc* cls = reflect::FindClass("PauseMenu");
    if (!cls) return false;
    engine::Component* target = nullptr;
    for (engine::Component* c : world.components())
        if (c && &c->Class() == cls && c->gameObject().activeInHierarchy()) {
            target = c;
            break;
        }
    if (!target) return false;
    const reflect::MethodDesc* m = cls->Method(engine::Time::timeScale == 0 ? "Resume" : "Pause");
    if (!m || m->arity != 0) return false;
    // An empty result from invoke counts as success, anything else as a key not taken.
    return m->invoke(target, {}).empty();
}

bool PressBackKey(FrameDriver& driver) {
    // The pause is toggled only when no back control was pressed, so one key press never does
    // both.
    return ui::PressBackControl(driver.layout()) || TogglePause(driver.world());
}

}  // namespace backend
