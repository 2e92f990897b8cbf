/*
 * Exposes the shared timer members and this pack's offer object to reflection.
 */
#include "frontend/pack_timer.h"

REGISTER_COMPONENT(PackTimer);

void PackTimer::Reflect(reflect::Builder<PackTimer>& b) {
    ReflectTimer(b);
    b.field("StarterPack", &PackTimer::StarterPack);
}
