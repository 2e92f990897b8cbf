// The ad-free offer's answer while the shop stays open: once the flag is set (ShopUI.adfree is
// 1), the offer's button steps aside for a note that adverts are off. The offer itself stays
// for the rest of the visit; the next shop start hides it.
#pragma once

#include "platform/engine/component.h"

class AdFreeNote : public engine::Component {
    COMPONENT(AdFreeNote)
public:
    static void Reflect(reflect::Builder<AdFreeNote>& b);

    engine::ObjectRef offer;  // the offer's button, shown while adverts are on
    engine::ObjectRef note;   // shown in its place once they are off

    void Update() override;
};
