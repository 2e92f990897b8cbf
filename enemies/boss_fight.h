// The boss encounter controller. `bossIsdead` is set while no boss fight is on.
#pragma once

#include "platform/engine/component.h"

class BossFight : public engine::Component {
    COMPONENT(BossFight)
public:
    static void Reflect(reflect::Builder<BossFight>& b);

    static inline bool bossIsdead = true;
};
