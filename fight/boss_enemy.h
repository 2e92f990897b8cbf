// The boss's health, chosen by the run's score when it comes into play, and its reaction to
// player bullets. While its health is used up it keeps the game between fights.
#pragma once

#include "platform/engine/component.h"

namespace ui {
class Image;
}

class BossEnemy : public engine::Component {
    COMPONENT(BossEnemy)
public:
    static void Reflect(reflect::Builder<BossEnemy>& b);

    float maxhealth = 0;
    float BossHealth = 0;
    engine::ComponentRef<ui::Image> healthbar;  // fill image on the object tagged "BossHealth"

    // Full health for a score: 2500 up to 2000, then 2800, 3200, 3500, 4000 up to 4000, 6000,
    // 8000, 10000, and 5000 above.
    static float HealthForScore(int score);

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnTriggerEnter2D(engine::GameObject& other) override;
};
