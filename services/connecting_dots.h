// The board's connecting indicator: a row of dots that light up one after another while the
// board is being fetched (real time, so it moves whatever the game's time scale).
#pragma once

#include <vector>

#include "platform/engine/component.h"
#include "platform/ui/widgets.h"

class ConnectingDots : public engine::Component {
    COMPONENT(ConnectingDots)
public:
    static void Reflect(reflect::Builder<ConnectingDots>& b);
    std::vector<engine::ComponentRef<ui::Image>> dots;
    float period = 1.2f;  // seconds of one wave
    void Update() override;
};
