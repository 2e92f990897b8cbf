/*
 * Grants each offer pack by writing unlock flags and a balance straight into the current
 * preference store. The component keeps no state of its own, so other screens see a grant when
 * they next read those keys.
 */
#include "frontend/shop_packs.h"

#include "platform/prefs/current.h"

REGISTER_COMPONENT(ShopPacks);

void ShopPacks::Reflect(reflect::Builder<ShopPacks>& b) {
    b.method("BuyStarterPack", &ShopPacks::BuyStarterPack)
        .method("BuyPreimumPack", &ShopPacks::BuyPreimumPack);
}

void ShopPacks::BuyStarterPack() {
    prefs::Store& store = prefs::Current();
    store.SetInt("PlayerUnlocked", 1);
    store.SetInt("PlayerUnlocked2", 1);
    store.SetInt("TotalStars", kStarterStars);
}

void ShopPacks::BuyPreimumPack() {
    prefs::Store& store = prefs::Current();
    store.SetInt("PlayerUnlocked", 1);
    store.SetInt("PlayerUnlocked2", 1);
    store.SetInt("PlayerUnlocked3", 1);
    store.SetInt("PlayerUnlocked4", 1);
    store.SetInt("TotalGems", kPremiumGems);
}
