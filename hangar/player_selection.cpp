/*
 * Sells and equips ships in the hangar, with the preference store as the record of balances,
 * unlocks and the selected ship. Update copies those keys into members each frame and switches the
 * controls of every unlocked ship from buying to equipping. The buy handlers go through Buy, which
 * reads the store afresh instead of relying on those copies, then writes the flag and the new
 * balance. The equip handlers go through Equip, which sets both the shared static and the stored
 * selection. Both paths report through StatusText and the timed PlayerText routine.
 */
#include "hangar/player_selection.h"

#include "hangar/scene_refs.h"
#include "platform/prefs/current.h"
#include "run/safe_int.h"
#include "run/store_keys.h"

REGISTER_COMPONENT(PlayerSelection);

namespace {
constexpr float kStatusSeconds = 2;
constexpr int kAddedGems = 1000;
}  // namespace

void PlayerSelection::Reflect(reflect::Builder<PlayerSelection>& b) {
    b.shared("PlayerSelected", &PlayerSelection::PlayerSelected)
        .shared("PlayerUnlocked", &PlayerSelection::PlayerUnlocked);
    b.field("PlayerStatus", &PlayerSelection::PlayerStatus)
        .field("StatusText", &PlayerSelection::StatusText)
        .field("stars", &PlayerSelection::stars)
        .field("gems", &PlayerSelection::gems)
        .field("PlayerUnlocked2", &PlayerSelection::PlayerUnlocked2)
        .field("PlayerUnlocked3", &PlayerSelection::PlayerUnlocked3)
        .field("PlayerUnlocked4", &PlayerSelection::PlayerUnlocked4)
        .field("Player2buybutton", &PlayerSelection::Player2buybutton)
        .field("Player3buybutton", &PlayerSelection::Player3buybutton)
        .field("Player4buybutton", &PlayerSelection::Player4buybutton)
        .field("Player5buybutton", &PlayerSelection::Player5buybutton)
        .field("Player2EquipButton", &PlayerSelection::Player2EquipButton)
        .field("Player3EquipButton", &PlayerSelection::Player3EquipButton)
        .field("Player4EquipButton", &PlayerSelection::Player4EquipButton)
        .field("Player5EquipButton", &PlayerSelection::Player5EquipButton)
        .field("Player2Purcahsed", &PlayerSelection::Player2Purcahsed)
        .field("Player3Purcahsed", &PlayerSelection::Player3Purcahsed)
        .field("Player4Purcahsed", &PlayerSelection::Player4Purcahsed)
        .field("Player5Purcahsed", &PlayerSelection::Player5Purcahsed);
    b.method("buyplayer2", &PlayerSelection::buyplayer2)
        .method("buyplayer3", &PlayerSelection::buyplayer3)
        .method("buyplayer4", &PlayerSelection::buyplayer4)
        .method("buyplayer5", &PlayerSelection::buyplayer5)
        .method("player", &PlayerSelection::player)
        .method("player2", &PlayerSelection::player2)
        .method("player3", &PlayerSelection::player3)
        .method("player4", &PlayerSelection::player4)
        .method("player5", &PlayerSelection::player5)
        .method("Add1000", &PlayerSelection::Add1000);
    b.routine("PlayerText", &PlayerSelection::PlayerText);
}

// ---- scene start and each frame ----------------------------------------------------------

void PlayerSelection::Start() {
    // The static's present value is the fallback, so with no key stored the selection already made
    // in this program run is kept.
    PlayerSelected = prefs::Current().GetInt(store_key::kSelectedPlayer, PlayerSelected);
    ReadUnlocks();
}

// The keys are read again each frame: a ship a shop pack unlocked shows as owned the moment
// the hangar is opened, not only from the next visit to the menu.
void PlayerSelection::Update() {
    prefs::Store& store = prefs::Current();
    stars = store.GetInt(store_key::kTotalStars, 0);
    gems = store.GetInt(store_key::kTotalGems, 0);
    ReadUnlocks();
    // Only the value 1 counts as unlocked.
    for (int ship = 2; ship <= 5; ++ship)
        if (Unlocked(ship) == 1) ShowUnlocked(ship);
}

void PlayerSelection::ReadUnlocks() {
    prefs::Store& store = prefs::Current();
    PlayerUnlocked = store.GetInt(store_key::kPlayerUnlocked, 0);
    PlayerUnlocked2 = store.GetInt(store_key::kPlayerUnlocked2, 0);
    PlayerUnlocked3 = store.GetInt(store_key::kPlayerUnlocked3, 0);
    PlayerUnlocked4 = store.GetInt(store_key::kPlayerUnlocked4, 0);
}

// The members are numbered one behind the ships: ship 2 uses PlayerUnlocked, ship 3 uses
// PlayerUnlocked2, and ship 5 uses PlayerUnlocked4 through the default case. Ship 1 has no flag
// and must not be asked about, as it would get ship 5's.
int PlayerSelection::Unlocked(int ship) const {
    switch (ship) {
        case 2:
            return PlayerUnlocked;
        case 3:
            return PlayerUnlocked2;
        case 4:
            return PlayerUnlocked3;
        default:
            return PlayerUnlocked4;
    }
}

const engine::ObjectRef& PlayerSelection::BuyButton(int ship) const {
    const engine::ObjectRef* buttons[] = {&Player2buybutton, &Player3buybutton, &Player4buybutton,
                                          &Player5buybutton};
    // Ship 2 is entry 0 and ship 5 is entry 3. The argument must lie in 2 to 5, since ship 1 would
    // index before the array; the two lookups below have the same limit.
    return *buttons[ship - 2];
}
const engine::ObjectRef& PlayerSelection::EquipButton(int ship) const {
    const engine::ObjectRef* buttons[] = {&Player2EquipButton, &Player3EquipButton,
                                          &Player4EquipButton, &Player5EquipButton};
    return *buttons[ship - 2];
}
const engine::ObjectRef& PlayerSelection::Marker(int ship) const {
    const engine::ObjectRef* markers[] = {&Player2Purcahsed, &Player3Purcahsed, &Player4Purcahsed,
                                          &Player5Purcahsed};
    return *markers[ship - 2];
}

// Works in one direction only: nothing here brings the buy button or the marker back. Repeating
// the call gives the same result, which lets Update make it every frame.
void PlayerSelection::ShowUnlocked(int ship) {
    hangar::Show(BuyButton(ship), false);
    hangar::Show(EquipButton(ship), true);
    hangar::Show(Marker(ship), false);
}

// ---- buying ------------------------------------------------------------------------------

void PlayerSelection::buyplayer2() {
    // The index ties this control to its row of the price table, here and in the three handlers
    // below, so reordering the table would sell a different ship.
    Buy(hangar::kShipPrices[0]);
}
void PlayerSelection::buyplayer3() {
    Buy(hangar::kShipPrices[1]);
}
void PlayerSelection::buyplayer4() {
    Buy(hangar::kShipPrices[2]);
}
void PlayerSelection::buyplayer5() {
    Buy(hangar::kShipPrices[3]);
}

// Pays from the balance as stored at this moment (another control may have spent from it in
// this frame), and never for a ship that is already unlocked: a second press in the same frame,
// or a ship a shop pack unlocked earlier in this frame, only switches its controls.
void PlayerSelection::Buy(const hangar::ShipPrice& p) {
    prefs::Store& store = prefs::Current();
    if (store.GetInt(p.unlockKey, 0) == 1) {
        ShowUnlocked(p.ship);
        return;
    }
    const char* totalKey = p.inGems ? store_key::kTotalGems : store_key::kTotalStars;
    // A reference to the member, so the fresh read and the deduction below also update the gems or
    // stars copy without waiting for Update.
    int& balance = p.inGems ? gems : stars;
    balance = store.GetInt(totalKey, 0);
    // A balance equal to the price is enough: with a price of 500, 500 buys the ship and leaves 0,
    // while 499 shows the shortfall text and stores nothing.
    if (balance < p.price) {
        hangar::SetText(StatusText, p.shortfall);
        StartCoroutine(PlayerText());
        return;
    }
    balance -= p.price;
    // Once this flag is stored, a further press stops at the check at the top and is not charged.
    store.SetInt(p.unlockKey, 1);
    hangar::Show(BuyButton(p.ship), false);
    hangar::SetText(StatusText, p.success);
    StartCoroutine(PlayerText());
    store.SetInt(totalKey, balance);
    // The controls change here at once; the unlock members catch up when Update next runs
    // ReadUnlocks.
    hangar::Show(EquipButton(p.ship), true);
    hangar::Show(Marker(p.ship), false);
}

// ---- equipping ---------------------------------------------------------------------------

void PlayerSelection::player() {
    Equip(1);
}
void PlayerSelection::player2() {
    Equip(2);
}
void PlayerSelection::player3() {
    Equip(3);
}
void PlayerSelection::player4() {
    Equip(4);
}
void PlayerSelection::player5() {
    Equip(5);
}

// The hangar offers the equip control of ships 2 to 5 only once they are unlocked.
void PlayerSelection::Equip(int ship) {
    // Both copies are needed: the static serves the running program, and the stored key lets Start
    // restore the choice later.
    PlayerSelected = ship;
    prefs::Current().SetInt(store_key::kSelectedPlayer, ship);
    StartCoroutine(PlayerText());
    hangar::SetText(StatusText, "Ship Equipped");
}

void PlayerSelection::Add1000() {
    // Adds to the stored balance rather than the member, which may be a frame old. From 2147483000
    // the sum stops at 2147483647.
    gems = SaturatingAdd(prefs::Current().GetInt(store_key::kTotalGems, 0), kAddedGems);
    prefs::Current().SetInt(store_key::kTotalGems, gems);
}

// Handles only the visibility of the status object; Buy and Equip set the words themselves. It
// stays up for two seconds.
engine::Routine PlayerSelection::PlayerText() {
    hangar::Show(PlayerStatus, true);
    co_await engine::WaitForSeconds{kStatusSeconds};
    hangar::Show(PlayerStatus, false);
}
