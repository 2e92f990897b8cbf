/*
 * Registers the inherited timer members together with this pack's own offer reference.
 */
#include "frontend/premium_pack_timer.h"

REGISTER_COMPONENT(PremiumPackTimer);

void PremiumPackTimer::Reflect(reflect::Builder<PremiumPackTimer>& b) {
    ReflectTimer(b);
    b.field("PremiumPack", &PremiumPackTimer::PremiumPack);
}
