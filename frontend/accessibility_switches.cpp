/*
 * Keeps two on/off choices in the preferences and makes the buttons follow them. The four button
 * methods write 1 or 0 and touch no button themselves. Update reads the stored values back each
 * frame and shows or hides the "off" buttons, so the store is the single source of the state.
 */
#include "frontend/accessibility_switches.h"

#include "core/accessibility.h"
#include "platform/engine/game_object.h"
#include "platform/prefs/current.h"

REGISTER_COMPONENT(AccessibilitySwitches);

void AccessibilitySwitches::Reflect(reflect::Builder<AccessibilitySwitches>& b) {
    b.field("reducedOnButton", &AccessibilitySwitches::reducedOnButton)
        .field("reducedOffButton", &AccessibilitySwitches::reducedOffButton)
        .field("bigBulletsOnButton", &AccessibilitySwitches::bigBulletsOnButton)
        .field("bigBulletsOffButton", &AccessibilitySwitches::bigBulletsOffButton)
        .method("reducedflashingon", &AccessibilitySwitches::reducedflashingon)
        .method("reducedflashingoff", &AccessibilitySwitches::reducedflashingoff)
        .method("bigbulletson", &AccessibilitySwitches::bigbulletson)
        .method("bigbulletsoff", &AccessibilitySwitches::bigbulletsoff);
}

namespace {

void ShowOffWhileOff(const engine::ObjectRef& offButton, const char* key) {
    // A key that was never stored reads as 0, so the choice starts off. Any value other than 1
    // counts as off too.
    if (offButton) offButton->SetActive(prefs::Current().GetInt(key, 0) != 1);
}

}  // namespace

// Reading every frame means a change made elsewhere in the preferences shows here as well.
void AccessibilitySwitches::Update() {
    ShowOffWhileOff(reducedOffButton, accessibility::kReducedFlashingKey);
    ShowOffWhileOff(bigBulletsOffButton, accessibility::kBigBulletsKey);
}

void AccessibilitySwitches::reducedflashingon() {
    prefs::Current().SetInt(accessibility::kReducedFlashingKey, 1);
}
void AccessibilitySwitches::reducedflashingoff() {
    prefs::Current().SetInt(accessibility::kReducedFlashingKey, 0);
}
void AccessibilitySwitches::bigbulletson() {
    prefs::Current().SetInt(accessibility::kBigBulletsKey, 1);
}
void AccessibilitySwitches::bigbulletsoff() {
    prefs::Current().SetInt(accessibility::kBigBulletsKey, 0);
}
