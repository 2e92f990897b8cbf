// The shop of the main menu: the four gem packs, the four exchanges of gems for stars with a
// short status line, and the ad-free flag. No payment service exists in this edition: the packs
// credit their gems at once and the scene labels them free.
//
// Every grant starts from the balances as stored at that moment, so a change made meanwhile
// (the hangar, the mission board, a pack) is never overwritten; balances stop at the 32-bit
// limit instead of wrapping.
#pragma once

#include <array>
#include <cstdint>

#include "platform/engine/component.h"

class ShopUI : public engine::Component {
    COMPONENT(ShopUI)
public:
    static void Reflect(reflect::Builder<ShopUI>& b);

    // ---- shared by the whole program run ----
    static inline int adfree = 0;  // 1 once the ad-free flag is set; loaded when the shop starts

    // ---- scene references ----
    engine::ObjectRef PurchaseStatus;  // text: the exchange's status line, shown while up
    engine::ObjectRef storepanel;      // the store panel
    engine::ObjectRef NoAds;           // the ad-free offer

    // ---- state ----
    int stars = 0, gems = 0;  // working copies of TotalStars and TotalGems

    void Start() override;
    void OnDisable() override;

    // Controls.
    void openstore();
    void closestore();
    void Add100G();
    void Add400G();
    void Add800G();
    void Add2000G();
    void noads();
    void Add200S();
    void Add600S();
    void Add1400S();
    void Add4000S();
    engine::Routine PurchaseText();

private:
    void AddGems(int amount);
    void Exchange(int index);
    void Refresh();

    // The frame of each exchange's last press: a second press in the same frame is the same one.
    std::array<int64_t, 4> lastExchangeFrame_{-1, -1, -1, -1};
};
