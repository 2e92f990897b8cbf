// The chaser: flies at the ship in play, found once when it comes into play (none during
// game over, or when savedPlayer names no ship). A hidden ship stays its target, so it
// keeps flying at the ship's last position.
#pragma once

#include "platform/engine/component.h"

class EnemyAI : public engine::Component {
    COMPONENT(EnemyAI)
public:
    static void Reflect(reflect::Builder<EnemyAI>& b);

    engine::ObjectRef target;
    float speed = 0;  // world units per second
    const engine::Template* Fx_Destroy = nullptr;

    void Start() override;
    void Update() override;
    void OnTriggerEnter2D(engine::GameObject& other) override;
};
