// The health pickup's side: used up, with its effect, on every ship contact. The ship decides
// whether it heals.
#pragma once

#include "platform/engine/component.h"

class HealthPowerup : public engine::Component {
    COMPONENT(HealthPowerup)
public:
    static void Reflect(reflect::Builder<HealthPowerup>& b);

    const engine::Template* healthfx = nullptr;

    void OnTriggerEnter2D(engine::GameObject& other) override;
};
