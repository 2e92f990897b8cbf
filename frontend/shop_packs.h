// The shop's two offer packs. The starter pack unlocks ships 2 and 3 and sets the stars balance
// to 5000; the premium pack unlocks ships 2 to 5 and sets the gems balance to 250. Both set
// their balance (they do not add to it) and leave their offer as it is: the offer timers decide
// when an offer shows.
#pragma once

#include "platform/engine/component.h"

class ShopPacks : public engine::Component {
    COMPONENT(ShopPacks)
public:
    static void Reflect(reflect::Builder<ShopPacks>& b);

    void BuyStarterPack();
    void BuyPreimumPack();
};
