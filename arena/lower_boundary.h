// A catch area far outside the view: destroys whatever enters it.
#pragma once

#include "platform/engine/component.h"

class LowerBoundary : public engine::Component {
    COMPONENT(LowerBoundary)
public:
    static void Reflect(reflect::Builder<LowerBoundary>& b);

    void OnTriggerEnter2D(engine::GameObject& other) override;
};
