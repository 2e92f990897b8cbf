/*
 * Applies visibility, text, fill and button state to hangar objects, looking the component up on
 * each call and skipping an object that lacks it.
 */
#include "hangar/scene_refs.h"

#include "platform/engine/game_object.h"
#include "platform/ui/widgets.h"

namespace hangar {

// The state is compared first, so callers that run every frame do not activate or deactivate an
// object again.
void Show(const engine::ObjectRef& object, bool shown) {
    if (object && object->activeSelf() != shown) object->SetActive(shown);
}

void SetText(const engine::ObjectRef& object, std::string_view text) {
    auto* t = object ? object->GetComponent<ui::Text>() : nullptr;
    if (t && t->text != text) t->text.assign(text);
}

void SetFill(const engine::ObjectRef& object, float fill) {
    auto* image = object ? object->GetComponent<ui::Image>() : nullptr;
    if (image) image->fillAmount = engine::Clamp01(fill);
}

void SetInteractable(const engine::ObjectRef& object, bool interactable) {
    auto* button = object ? object->GetComponent<ui::Button>() : nullptr;
    if (button) button->interactable = interactable;
}

}  // namespace hangar
