// Lets the camera drift sideways with the selected ship, a little, while the ship is near the
// middle of the screen.
#pragma once

#include "platform/engine/component.h"

class CamerController : public engine::Component {
    COMPONENT(CamerController)
public:
    static void Reflect(reflect::Builder<CamerController>& b);

    static constexpr float kDriftLimit = 0.8f;  // ship x beyond +-this leaves the camera still

    engine::ObjectRef player, player1, player2, player3, player4;  // ships 1 to 5
    float smoothTimeX = 0;                                         // camera x per unit of ship x

    void FixedUpdate() override;
};
