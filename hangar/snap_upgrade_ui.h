// A control of the hangar's ship carousel: slides the carousel's row of ships back to its home
// position (the first ship), over 0.2 s.
#pragma once

#include "platform/engine/component.h"

class SnapUpgradeUI : public engine::Component {
    COMPONENT(SnapUpgradeUI)
public:
    static void Reflect(reflect::Builder<SnapUpgradeUI>& b);

    engine::ObjectRef content;  // the UI element it moves
    float moveValue = 0;        // its anchored x to go to; nothing sets it

    void MoveX();
};
