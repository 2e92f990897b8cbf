#include "frontend/shop_packs.h"

#include "platform/prefs/current.h"
#include "run/store_keys.h"

REGISTER_COMPONENT(ShopPacks);

void ShopPacks::Reflect(reflect::Builder<ShopPacks>& b) {
    b.method("BuyStarterPack", &ShopPacks::BuyStarterPack)
        .method("BuyPreimumPack", &ShopPacks::BuyPreimumPack);
}

void ShopPacks::BuyStarterPack() {
    prefs::Store& store = prefs::Current();
    store.SetInt(store_key::kPlayerUnlocked, 1);
    store.SetInt(store_key::kPlayerUnlocked2, 1);
    store.SetInt(store_key::kTotalStars, kStarterStars);
}

void ShopPacks::BuyPreimumPack() {
    prefs::Store& store = prefs::Current();
    store.SetInt(store_key::kPlayerUnlocked, 1);
    store.SetInt(store_key::kPlayerUnlocked2, 1);
    store.SetInt(store_key::kPlayerUnlocked3, 1);
    store.SetInt(store_key::kPlayerUnlocked4, 1);
    store.SetInt(store_key::kTotalGems, kPremiumGems);
}
