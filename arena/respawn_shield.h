// After a respawn the ship takes no damage for `seconds` of game time and blinks meanwhile, so
// that what destroyed it cannot destroy it again at once. Everything else a contact does still
// happens (the enemy or hazard is destroyed, the hit sound and shake, the mission events). The
// shield notices the respawn itself: the ship's object is shown again after it was hidden.
#pragma once

#include <vector>

#include "platform/engine/component.h"

namespace render {
class SpriteRenderer;
}

class RespawnShield : public engine::Component {
    COMPONENT(RespawnShield)
public:
    static void Reflect(reflect::Builder<RespawnShield>& b);

    float seconds = 2;         // game time without damage after a respawn
    float blinkPeriod = 0.2f;  // seconds of real time for one dim-and-bright cycle
    float dimAlpha = 0.25f;    // the ship's opacity in the dim half of a blink
    float timeLeft = 0;        // of the current shield; 0 when it is down

    // Whether `ship` carries a shield that is up now.
    static bool Protects(const engine::GameObject& ship);
    bool up() const { return timeLeft > 0; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void SetOpacity(float alpha);

    struct Tinted {
        engine::ComponentRef<render::SpriteRenderer> sprite;
        float alpha;  // its own opacity, restored when the shield goes down
    };
    std::vector<Tinted> sprites_;
    bool shownBefore_ = false;
    float blinkClock_ = 0;
};
