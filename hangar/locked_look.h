// On a ship's picture in the hangar: dims the whole picture (engine glows too) while the ship's
// locked marker is shown, and gives it its own colours once the marker is hidden.
#pragma once

#include "platform/engine/component.h"

class LockedLook : public engine::Component {
    COMPONENT(LockedLook)
public:
    static void Reflect(reflect::Builder<LockedLook>& b);

    engine::ObjectRef marker;  // the ship's locked marker
    engine::Color locked{0.16f, 0.18f, 0.26f, 1};
    engine::Color unlocked{1, 1, 1, 1};

    void Update() override;
};
