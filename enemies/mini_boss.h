// The mini-boss encounter controller. `MinibossIsdead` is set while no mini-boss fight is on.
#pragma once

#include "platform/engine/component.h"

class MiniBoss : public engine::Component {
    COMPONENT(MiniBoss)
public:
    static void Reflect(reflect::Builder<MiniBoss>& b);

    static inline bool MinibossIsdead = true;
};
