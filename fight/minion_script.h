// A minion: drops a star when a player bullet hits it (the bullet's side destroys and scores
// a minion tagged "Enemy"), and stops its animation for good when the game is over.
#pragma once

#include "platform/engine/component.h"

class MinionScript : public engine::Component {
    COMPONENT(MinionScript)
public:
    static void Reflect(reflect::Builder<MinionScript>& b);

    const engine::Template* Fx_Destroy = nullptr;
    engine::ComponentRef<engine::Component> Manim;  // the component that animates the minion

    void Update() override;
    void OnTriggerEnter2D(engine::GameObject& other) override;
};
