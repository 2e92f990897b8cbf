/*
 * Polls the marker's active state each frame and tints this object's image to match; an empty
 * marker reference gives the unlocked colour.
 */
#include "hangar/locked_look.h"

#include "platform/engine/game_object.h"
#include "platform/ui/widgets.h"

REGISTER_COMPONENT(LockedLook);

void LockedLook::Reflect(reflect::Builder<LockedLook>& b) {
    b.field("marker", &LockedLook::marker);
}

void LockedLook::Update() {
    if (auto* image = gameObject().GetComponent<ui::Image>())
        image->color = marker && marker->activeSelf() ? locked : unlocked;
}
