/*
 * Answers each call from the current preferences store and caches nothing; a key that was never
 * stored reads as 0, off.
 */
#include "core/accessibility.h"

#include "platform/prefs/current.h"

namespace accessibility {

bool ReducedFlashing() {
    return prefs::Current().GetInt(kReducedFlashingKey, 0) == 1;
}

float BulletDrawScale() {
    return prefs::Current().GetInt(kBigBulletsKey, 0) == 1 ? kBigBulletScale : 1.f;
}

float FlashStrength(float strength) {
    return ReducedFlashing() ? strength * kReducedFlashShare : strength;
}

}  // namespace accessibility
