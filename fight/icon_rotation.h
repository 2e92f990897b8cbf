// Spins an icon by -10 degrees every frame: the rate follows the frame rate and ignores slow
// motion and pause, which suits a twinkle that should never freeze.
#pragma once

#include "platform/engine/component.h"

class IconRotation : public engine::Component {
    COMPONENT(IconRotation)
public:
    static void Reflect(reflect::Builder<IconRotation>& b);

    static constexpr float kDegreesPerFrame = -10;

    void Update() override;
};
