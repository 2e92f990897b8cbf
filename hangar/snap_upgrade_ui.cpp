/*
 * Slides the row to the anchored x in moveValue; the target is absolute and not a step, so calling
 * it again ends at the same place.
 */
#include "hangar/snap_upgrade_ui.h"

#include "platform/engine/game_object.h"
#include "platform/ui/rect_transform.h"

REGISTER_COMPONENT(SnapUpgradeUI);

namespace {
constexpr float kMoveSeconds = 0.2f;
}

void SnapUpgradeUI::Reflect(reflect::Builder<SnapUpgradeUI>& b) {
    b.field("content", &SnapUpgradeUI::content).field("moveValue", &SnapUpgradeUI::moveValue);
    b.method("MoveX", &SnapUpgradeUI::MoveX);
}

void SnapUpgradeUI::MoveX() {
    if (auto* rt = content ? content->GetComponent<ui::RectTransform>() : nullptr)
        rt->TweenAnchoredX(moveValue, kMoveSeconds);
}
