/*
 * Reads the display settings from the preferences store on each call, so a change counts at once;
 * a stored 1 turns a setting on and a missing one is off.
 */
#include "run/accessibility.h"

#include "platform/prefs/current.h"
#include "run/store_keys.h"

namespace accessibility {

bool ReducedFlashing() {
    return prefs::Current().GetInt(store_key::kReducedFlashing, 0) == 1;
}

float BulletDrawScale() {
    return prefs::Current().GetInt(store_key::kBigBullets, 0) == 1 ? kBigBulletScale : 1.f;
}

float FlashStrength(float strength) {
    return ReducedFlashing() ? strength * kReducedFlashShare : strength;
}

}  // namespace accessibility
