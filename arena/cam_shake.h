// Shakes the camera and vibrates the phone when the ship is hit or dies, if vibration is on.
#pragma once

#include "platform/engine/component.h"

namespace ui {
class Animator;
}

class CamShake : public engine::Component {
    COMPONENT(CamShake)
public:
    static void Reflect(reflect::Builder<CamShake>& b);

    static constexpr int kVibrationMs = 60;

    engine::ComponentRef<ui::Animator> camanim;  // the camera's animator, with a clip "shake"

    // Only with the stored `VibOn` exactly 1; otherwise neither shake nor vibration. With
    // reduced flashing and shake chosen, it vibrates without shaking the camera.
    void CShake();
};
