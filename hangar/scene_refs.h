// Small helpers for the hangar's references to scene objects: each does nothing when the
// object is missing, and texts and fills are written only when they change (the panels
// refresh them every frame).
#pragma once

#include <string_view>

#include "platform/engine/object_ref.h"

namespace hangar {

void Show(const engine::ObjectRef& object, bool shown);
void SetText(const engine::ObjectRef& object, std::string_view text);
// An image's fill amount, kept within 0 to 1.
void SetFill(const engine::ObjectRef& object, float fill);
void SetInteractable(const engine::ObjectRef& object, bool interactable);

}  // namespace hangar
