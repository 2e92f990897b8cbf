// A backdrop tile that leapfrogs sideways: once the camera has passed the tile's far edge
// it moves on by two tile widths, so two tiles side by side always cover the view.
#pragma once

#include "platform/engine/component.h"

class Background : public engine::Component {
    COMPONENT(Background)
public:
    static void Reflect(reflect::Builder<Background>& b);

    float spriteWidth = 0;
    engine::ObjectRef cameraTransform;

    void Start() override;
    void Update() override;
};
