// The hangar's controller of the five ships: ship 1 is always there, ships 2 and 3 are unlocked
// with stars and ships 4 and 5 with gems; an unlocked ship can be equipped, which makes it the
// ship of the next runs (SelectedPlayer). A short status popup follows every action.
//
// The buy, equip and locked-marker controls follow the unlock keys as they stand in the store,
// read every frame: a ship a shop pack unlocked shows as owned when the hangar is opened; a
// purchase switches its ship's controls at once.
#pragma once

#include "platform/engine/component.h"
#include "run/store_keys.h"

namespace hangar {

struct ShipPrice {
    int ship;               // 2 to 5
    int price;              // in stars or gems
    bool inGems;            // else stars
    const char* unlockKey;  // int, 1 once unlocked
    const char* shortfall;  // the message when the balance is too low
    const char* success;    // the message after the purchase
};

inline constexpr ShipPrice kShipPrices[4] = {
    {2, 5000, false, store_key::kPlayerUnlocked, "Not Enough Stars", "Item Successfully Bought"},
    {3, 5000, false, store_key::kPlayerUnlocked2, "Not Enough Stars", "Item Bought Successfully"},
    {4, 150, true, store_key::kPlayerUnlocked3, "Not Enough Gems", "Item Bought Successfully"},
    {5, 300, true, store_key::kPlayerUnlocked4, "Not Enough Gems", "Item Bought Successfully"},
};

}  // namespace hangar

class PlayerSelection : public engine::Component {
    COMPONENT(PlayerSelection)
public:
    static void Reflect(reflect::Builder<PlayerSelection>& b);

    // ---- shared by the whole program run ----
    static inline int PlayerSelected = 0;  // the selected ship, mirrored in SelectedPlayer
    static inline int PlayerUnlocked = 0;  // PlayerUnlocked as stored, read every frame

    // ---- scene references ----
    engine::ObjectRef PlayerStatus;  // the status popup
    engine::ObjectRef StatusText;    // text: its message
    engine::ObjectRef Player2buybutton, Player3buybutton, Player4buybutton, Player5buybutton;
    engine::ObjectRef Player2EquipButton, Player3EquipButton, Player4EquipButton,
        Player5EquipButton;
    engine::ObjectRef Player2Purcahsed, Player3Purcahsed, Player4Purcahsed, Player5Purcahsed;

    // ---- state ----
    int stars = 0, gems = 0;  // the stored balances, refreshed each frame
    int PlayerUnlocked2 = 0, PlayerUnlocked3 = 0, PlayerUnlocked4 = 0;  // likewise

    void Start() override;
    void Update() override;

    // Controls.
    void buyplayer2();
    void buyplayer3();
    void buyplayer4();
    void buyplayer5();
    void player();
    void player2();
    void player3();
    void player4();
    void player5();
    void Add1000();
    engine::Routine PlayerText();

    // The ship a run flies for a stored selection: 1 to 5, anything else ship 1.
    static int ShipFlown(int selected) { return selected >= 2 && selected <= 5 ? selected : 1; }

private:
    void Buy(const hangar::ShipPrice& price);
    void Equip(int ship);
    void ShowUnlocked(int ship);  // buy control and marker hidden, equip control shown
    void ReadUnlocks();
    int Unlocked(int ship) const;
    const engine::ObjectRef& BuyButton(int ship) const;
    const engine::ObjectRef& EquipButton(int ship) const;
    const engine::ObjectRef& Marker(int ship) const;
};
