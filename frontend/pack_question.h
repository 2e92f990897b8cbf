// The question in front of an offer pack that would take something away. The starter pack
// sets the stars balance to 5000 and the premium pack the gems balance to 250, whatever they
// were; a player who has more is asked first, on the game's own card: "This sets your stars
// to 5000 (you have 12,450). Take the pack?", with TAKE IT and KEEP MY STARS (KEEP MY GEMS).
// A pack that lowers nothing is taken at once. The packs themselves (ShopPacks) are
// unchanged: the question only stands between the offer's button and them.
#pragma once

#include <string>

#include "platform/engine/component.h"

class ShopPacks;

class PackQuestion : public engine::Component {
    COMPONENT(PackQuestion)
public:
    static void Reflect(reflect::Builder<PackQuestion>& b);

    engine::ComponentRef<ShopPacks> packs;
    engine::ObjectRef panel;       // the question's card, hidden until a pack asks
    engine::ObjectRef question;    // text: what the pack would do to the balance
    engine::ObjectRef takeButton;  // TAKE IT
    engine::ObjectRef keepButton;  // KEEP MY STARS or KEEP MY GEMS (its caption follows the pack)

    // The offers' buttons: take the pack, or ask first when it would lower the balance.
    void StarterPack();
    void PremiumPack();
    // The card's buttons; Escape and its close button keep the balance too.
    void TakeIt();
    void KeepMine();

    // "This sets your stars to 5000 (you have 12,450). Take the pack?"
    static std::string QuestionText(const char* balance, int setTo, int have);
    // 12450 as "12,450".
    static std::string GroupedDigits(int n);

private:
    enum class Pack { None, Starter, Premium };
    void Ask(Pack pack, int have);
    void Take(Pack pack);
    Pack asking_ = Pack::None;
};
