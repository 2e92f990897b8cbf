#include "ships/cam_shake.h"

#include "core/accessibility.h"
#include "platform/device/device.h"
#include "platform/prefs/current.h"
#include "platform/ui/widgets.h"

REGISTER_COMPONENT(CamShake);

void CamShake::Reflect(reflect::Builder<CamShake>& b) {
    b.field("camanim", &CamShake::camanim).method("CShake", &CamShake::CShake);
}

void CamShake::CShake() {
    if (prefs::Current().GetInt("VibOn", 0) != 1) return;
    // With reduced flashing and shake the phone still vibrates; only the picture stays calm.
    if (!accessibility::ReducedFlashing())
        if (ui::Animator* a = camanim.get()) a->SetTrigger("shake");
    device::Vibrate(kVibrationMs);
}
