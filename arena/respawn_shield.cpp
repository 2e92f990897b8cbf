#include "arena/respawn_shield.h"

#include <cmath>

#include "platform/engine/game_object.h"
#include "platform/engine/time.h"
#include "platform/render/sprite_renderer.h"

REGISTER_COMPONENT(RespawnShield);

void RespawnShield::Reflect(reflect::Builder<RespawnShield>& b) {
    b.field("seconds", &RespawnShield::seconds)
        .field("blinkPeriod", &RespawnShield::blinkPeriod)
        .field("dimAlpha", &RespawnShield::dimAlpha)
        .field("timeLeft", &RespawnShield::timeLeft);
}

bool RespawnShield::Protects(const engine::GameObject& ship) {
    const RespawnShield* shield = ship.GetComponent<RespawnShield>();
    return shield && shield->up();
}

void RespawnShield::Awake() {
    // The ship's picture and the pictures on it (engine glow), each with its own opacity.
    auto collect = [this](auto& self, const engine::GameObject& o) -> void {
        if (auto* sprite = o.GetComponent<render::SpriteRenderer>())
            sprites_.push_back({sprite, sprite->color.a});
        for (const engine::ObjectRef& child : o.children())
            if (const engine::GameObject* c = child.get()) self(self, *c);
    };
    collect(collect, gameObject());
}

void RespawnShield::OnEnable() {
    // The first showing brings the ship into the run; every later one is a respawn.
    if (shownBefore_) {
        timeLeft = seconds;
        blinkClock_ = 0;
    }
    shownBefore_ = true;
}

void RespawnShield::OnDisable() {
    timeLeft = 0;
    SetOpacity(1);
}

void RespawnShield::Update() {
    if (!up()) return;
    timeLeft = std::max(0.f, timeLeft - engine::Time::deltaTime);
    if (!up()) {
        SetOpacity(1);
        return;
    }
    // The blink runs on real time, so it reads as a blink in the slow motion after a respawn.
    blinkClock_ += engine::Time::unscaledDeltaTime;
    const bool dim = blinkPeriod > 0 && std::fmod(blinkClock_, blinkPeriod) < blinkPeriod * 0.5f;
    SetOpacity(dim ? dimAlpha : 1);
}

void RespawnShield::SetOpacity(float alpha) {
    for (Tinted& t : sprites_)
        if (render::SpriteRenderer* s = t.sprite.get()) s->color.a = t.alpha * alpha;
}
