/*
 * Compares the stored balance with the amount a pack sets, and either takes the pack at once or
 * opens the card. While the card is open, asking_ remembers which pack it is about. Both answers
 * close the card and clear asking_; TakeIt then goes on to the purchase through ShopPacks.
 */
#include "frontend/pack_question.h"

#include <cstdlib>

#include "frontend/shop_packs.h"
#include "platform/engine/game_object.h"
#include "platform/prefs/current.h"
#include "platform/ui/widgets.h"

REGISTER_COMPONENT(PackQuestion);

namespace {

// The object's own text, or its first child's (a button's caption).
void SetText(engine::ObjectRef object, std::string text) {
    if (auto* t = object ? object->GetComponentInChildren<ui::Text>() : nullptr)
        t->text = std::move(text);
}

}  // namespace

void PackQuestion::Reflect(reflect::Builder<PackQuestion>& b) {
    b.field("packs", &PackQuestion::packs)
        .field("panel", &PackQuestion::panel)
        .field("question", &PackQuestion::question)
        .field("takeButton", &PackQuestion::takeButton)
        .field("keepButton", &PackQuestion::keepButton)
        .method("StarterPack", &PackQuestion::StarterPack)
        .method("PremiumPack", &PackQuestion::PremiumPack)
        .method("TakeIt", &PackQuestion::TakeIt)
        .method("KeepMine", &PackQuestion::KeepMine);
}

std::string PackQuestion::GroupedDigits(int n) {
    std::string digits = std::to_string(std::llabs(static_cast<long long>(n)));
    // Works from the right, so an inserted comma never shifts the places still to come: 1234567
    // becomes 1234,567 and then 1,234,567. Three digits or fewer get no comma.
    for (size_t at = digits.size(); at > 3; at -= 3) digits.insert(at - 3, ",");
    // The sign is added last so that it is not counted as a digit when grouping.
    return n < 0 ? "-" + digits : digits;
}

std::string PackQuestion::QuestionText(const char* balance, int setTo, int have) {
    return std::string("This sets your ") + balance + " to " + std::to_string(setTo) +
           " (you have " + GroupedDigits(have) + "). Take the pack?";
}

void PackQuestion::StarterPack() {
    const int stars = prefs::Current().GetInt("TotalStars", 0);
    // Strictly more: a balance equal to the pack's amount loses nothing and is not asked about.
    if (stars > ShopPacks::kStarterStars)
        Ask(Pack::Starter, stars);
    else
        Take(Pack::Starter);
}

void PackQuestion::PremiumPack() {
    const int gems = prefs::Current().GetInt("TotalGems", 0);
    if (gems > ShopPacks::kPremiumGems)
        Ask(Pack::Premium, gems);
    else
        Take(Pack::Premium);
}

void PackQuestion::Ask(Pack pack, int have) {
    // Set before the card is shown, since TakeIt learns from it which pack was meant.
    asking_ = pack;
    const bool starter = pack == Pack::Starter;
    SetText(question, starter ? QuestionText("stars", ShopPacks::kStarterStars, have)
                              : QuestionText("gems", ShopPacks::kPremiumGems, have));
    SetText(keepButton, starter ? "KEEP MY STARS" : "KEEP MY GEMS");
    if (panel) panel->SetActive(true);
}

void PackQuestion::TakeIt() {
    // Copied first because KeepMine resets asking_ to None; reading it afterwards would take no
    // pack.
    const Pack pack = asking_;
    KeepMine();
    Take(pack);
}

void PackQuestion::KeepMine() {
    asking_ = Pack::None;
    if (panel) panel->SetActive(false);
}

// Pack::None matches neither test, so TakeIt with no question open buys nothing. Without a
// ShopPacks component the call does nothing either.
void PackQuestion::Take(Pack pack) {
    ShopPacks* p = packs.get();
    if (!p) return;
    if (pack == Pack::Starter) p->BuyStarterPack();
    if (pack == Pack::Premium) p->BuyPreimumPack();
}
