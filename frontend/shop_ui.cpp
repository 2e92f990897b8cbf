/*
 * Turns presses on the shop's controls into changes of the stored gem and star balances. The grant
 * handlers take their entry from the catalogue and go through AddGems or Exchange, which reload
 * both balances with Refresh, change the working copies and write the result back to the store.
 * Exchange also picks a message and starts PurchaseText, which shows the status line for a moment.
 * The ad-free flag takes a separate path: noads stores it, and Start loads it into the static.
 */
#include "frontend/shop_ui.h"

#include "frontend/shop_catalogue.h"
#include "platform/engine/game_object.h"
#include "platform/engine/time.h"
#include "platform/prefs/current.h"
#include "platform/ui/widgets.h"
#include "run/safe_int.h"
#include "run/store_keys.h"

REGISTER_COMPONENT(ShopUI);

namespace {

constexpr float kStatusSeconds = 1.5f;

void Show(const engine::ObjectRef& object, bool shown) {
    if (object) object->SetActive(shown);
}

void SetText(const engine::ObjectRef& object, const char* text) {
    if (auto* t = object ? object->GetComponent<ui::Text>() : nullptr) t->text = text;
}

}  // namespace

void ShopUI::Reflect(reflect::Builder<ShopUI>& b) {
    b.shared("adfree", &ShopUI::adfree);
    b.field("stars", &ShopUI::stars)
        .field("gems", &ShopUI::gems)
        .field("PurchaseStatus", &ShopUI::PurchaseStatus)
        .field("storepanel", &ShopUI::storepanel)
        .field("NoAds", &ShopUI::NoAds);
    b.method("openstore", &ShopUI::openstore)
        .method("closestore", &ShopUI::closestore)
        .method("Add100G", &ShopUI::Add100G)
        .method("Add400G", &ShopUI::Add400G)
        .method("Add800G", &ShopUI::Add800G)
        .method("Add2000G", &ShopUI::Add2000G)
        .method("noads", &ShopUI::noads)
        .method("Add200S", &ShopUI::Add200S)
        .method("Add600S", &ShopUI::Add600S)
        .method("Add1400S", &ShopUI::Add1400S)
        .method("Add4000S", &ShopUI::Add4000S);
    b.routine("PurchaseText", &ShopUI::PurchaseText);
}

void ShopUI::Start() {
    Refresh();
    const int stored = prefs::Current().GetInt(store_key::kAdFree, 0);
    adfree = stored;
    if (stored == 1) Show(NoAds, false);
}

// The status line's routine stops with the shop; the line must not come back with it.
void ShopUI::OnDisable() {
    Show(PurchaseStatus, false);
}

void ShopUI::Refresh() {
    const prefs::Store& store = prefs::Current();
    stars = store.GetInt(store_key::kTotalStars, 0);
    gems = store.GetInt(store_key::kTotalGems, 0);
}

void ShopUI::openstore() {
    Show(storepanel, true);
}

void ShopUI::closestore() {
    Show(storepanel, false);
}

// ---- gem packs (free in this edition) ------------------------------------------------------

void ShopUI::AddGems(int amount) {
    Refresh();
    // With 300 gems stored, the 400 pack writes 700. Near the top of the range the sum stops at
    // 2147483647, so a large balance cannot turn negative.
    gems = SaturatingAdd(gems, amount);
    prefs::Current().SetInt(store_key::kTotalGems, gems);
}

void ShopUI::Add100G() {
    AddGems(shop_catalogue::kGemPacks[0].gems);
}
void ShopUI::Add400G() {
    AddGems(shop_catalogue::kGemPacks[1].gems);
}
void ShopUI::Add800G() {
    AddGems(shop_catalogue::kGemPacks[2].gems);
}
void ShopUI::Add2000G() {
    AddGems(shop_catalogue::kGemPacks[3].gems);
}

void ShopUI::noads() {
    adfree = 1;
    prefs::Current().SetInt(store_key::kAdFree, 1);
}

// ---- star exchanges ----------------------------------------------------------------------

void ShopUI::Add200S() {
    Exchange(0);
}
void ShopUI::Add600S() {
    Exchange(1);
}
void ShopUI::Add1400S() {
    Exchange(2);
}
void ShopUI::Add4000S() {
    Exchange(3);
}

void ShopUI::Exchange(int index) {
    // A second press of the same exchange in one frame is the same press: it pays once.
    if (lastExchangeFrame_[index] == engine::Time::frameCount) return;
    // Recorded before the balance is checked, so a refused press uses up its frame too. Each index
    // has its own slot, which lets two different exchanges both go through in one frame.
    lastExchangeFrame_[index] = engine::Time::frameCount;

    const shop_catalogue::StarExchange& e = shop_catalogue::kStarExchanges[index];
    Refresh();
    const char* message = "Not Enough Gems";
    // The exact cost is enough. For index 1, with 60 gems and 100 stars stored, 50 gems are paid
    // and the store ends at 10 gems and 700 stars; with 49 gems nothing is written.
    if (gems >= e.gems) {
        prefs::Store& store = prefs::Current();
        gems -= e.gems;
        store.SetInt(store_key::kTotalGems, gems);
        stars = SaturatingAdd(stars, e.stars);
        store.SetInt(store_key::kTotalStars, stars);
        message = e.message;
    }
    // Runs for a refused exchange as well, since the message starts out as the refusal.
    StartCoroutine(PurchaseText());
    SetText(PurchaseStatus, message);
}

engine::Routine ShopUI::PurchaseText() {
    Show(PurchaseStatus, true);
    co_await engine::WaitForSeconds{kStatusSeconds};
    Show(PurchaseStatus, false);
}
