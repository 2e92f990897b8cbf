#include "arena/cam_shake.h"

#include "platform/device/device.h"
#include "platform/prefs/current.h"
#include "platform/ui/widgets.h"
#include "run/accessibility.h"
#include "run/store_keys.h"

REGISTER_COMPONENT(CamShake);

void CamShake::Reflect(reflect::Builder<CamShake>& b) {
    b.field("camanim", &CamShake::camanim).method("CShake", &CamShake::CShake);
}

void CamShake::CShake() {
    if (prefs::Current().GetInt(store_key::kVibrationOn, 0) != 1) return;
    // With reduced flashing and shake the phone still vibrates; only the picture stays calm.
    if (!accessibility::ReducedFlashing())
        if (ui::Animator* a = camanim.get()) a->SetTrigger("shake");
    device::Vibrate(kVibrationMs);
}
