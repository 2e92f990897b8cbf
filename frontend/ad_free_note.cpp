/*
 * Compares the shop's shared ad-free flag with the active state of two objects each frame and
 * switches only those that disagree. Either reference may be empty.
 */
#include "frontend/ad_free_note.h"

#include "frontend/shop_ui.h"
#include "platform/engine/game_object.h"

REGISTER_COMPONENT(AdFreeNote);

void AdFreeNote::Reflect(reflect::Builder<AdFreeNote>& b) {
    b.field("offer", &AdFreeNote::offer).field("note", &AdFreeNote::note);
}

void AdFreeNote::Update() {
    const bool off = ShopUI::adfree == 1;
    if (offer && offer->activeSelf() == off) offer->SetActive(!off);
    if (note && note->activeSelf() != off) note->SetActive(off);
}
