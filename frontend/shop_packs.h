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

    static constexpr int kStarterStars = 5000;  // the stars balance the starter pack sets
    static constexpr int kPremiumGems = 250;    // the gems balance the premium pack sets

    void BuyStarterPack();
    void BuyPreimumPack();
};
