// Spins its object about z at `rotation` degrees per second of game time.
#pragma once

#include "platform/engine/component.h"

class Rotate : public engine::Component {
    COMPONENT(Rotate)
public:
    static void Reflect(reflect::Builder<Rotate>& b);

    float rotation = 0;  // degrees per second

    void Update() override;
};
