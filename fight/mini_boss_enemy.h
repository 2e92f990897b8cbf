// The mini-boss's health (1000, whatever the score) and its reaction to player bullets. When
// the health is used up the fight is over at once; the object stays for 0.5 s, still firing,
// for a finishing bullet to destroy and count it (the bullet's side does that).
#pragma once

#include "platform/engine/component.h"

namespace ui {
class Image;
}

class MiniBossEnemy : public engine::Component {
    COMPONENT(MiniBossEnemy)
public:
    static void Reflect(reflect::Builder<MiniBossEnemy>& b);

    static constexpr float kFullHealth = 1000;
    static constexpr float kFinishWindow = 0.5f;  // seconds the beaten mini-boss stays

    float maxhealth = kFullHealth;
    float MiniBossHealth = kFullHealth;
    engine::ComponentRef<ui::Image> healthbar;  // fill image of the mini-boss health bar

    void Start() override;
    void Update() override;
    void OnTriggerEnter2D(engine::GameObject& other) override;

private:
    bool removalRequested_ = false;
};
