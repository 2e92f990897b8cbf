// What the shop offers, in one table that the shop's handlers grant from and the shop screen
// shows: the gem packs (free in this edition) and the exchanges of gems for stars, in the order
// of their tiles, each with the handler its control calls.
#pragma once

#include "frontend/shop_ui.h"

namespace shop_catalogue {

struct GemPack {
    int gems;
    void (ShopUI::*take)();
};
inline constexpr GemPack kGemPacks[4] = {{100, &ShopUI::Add100G},
                                         {400, &ShopUI::Add400G},
                                         {800, &ShopUI::Add800G},
                                         {2000, &ShopUI::Add2000G}};

struct StarExchange {
    int gems;             // cost
    int stars;            // gain
    const char* message;  // the status line once it is paid
    void (ShopUI::*take)();
};
inline constexpr StarExchange kStarExchanges[4] = {
    {20, 200, "200 Stars Added", &ShopUI::Add200S},
    {50, 600, "600 Stars Added", &ShopUI::Add600S},
    {100, 1400, "1400 Stars Added", &ShopUI::Add1400S},
    {250, 4000, "4000 Stars Added", &ShopUI::Add4000S},
};

}  // namespace shop_catalogue
