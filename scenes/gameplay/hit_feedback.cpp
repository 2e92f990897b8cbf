/*
 * Turns drops in health and rises in the kill counts into flashes and sparks by polling, so the
 * code that deals damage need not call it. HitFeedback compares each frame's totals with the last
 * frame's and calls Flash on its ScreenFlash objects, which then fade in their own Update.
 * EffectSound and SwellingGlow work alone, on the effect objects that carry them.
 */
#include "scenes/gameplay/hit_feedback.h"

#include <algorithm>

#include "core/accessibility.h"
#include "core/game_manager.h"
#include "enemies/fight_effects.h"
#include "enemies/fight_rules.h"
#include "platform/engine/game_object.h"
#include "platform/engine/time.h"
#include "platform/engine/world.h"
#include "platform/render/sprite_renderer.h"
#include "platform/ui/widgets.h"

REGISTER_COMPONENT(ScreenFlash);
REGISTER_COMPONENT(HitFeedback);
REGISTER_COMPONENT(EffectSound);
REGISTER_COMPONENT(SwellingGlow);

// ---- screen flash --------------------------------------------------------------------------

void ScreenFlash::Reflect(reflect::Builder<ScreenFlash>& b) {
    b.field("seconds", &ScreenFlash::seconds)
        .field("strength", &ScreenFlash::strength_)
        .method("Flash", &ScreenFlash::Flash);
}

void ScreenFlash::Flash(float strength) {
    // Both values start equal: strength_ runs down while start_ keeps the peak that sets the
    // fading rate. A new flash replaces one still fading, even a stronger one.
    start_ = strength_ = accessibility::FlashStrength(engine::Clamp01(strength));
    if (auto* image = gameObject().GetComponent<ui::Image>()) image->color.a = strength_;
}

void ScreenFlash::Update() {
    if (strength_ <= 0) return;
    // Linear fade: from a peak of 0.8 over 0.3 seconds, a 0.03 second frame takes off 0.08. With
    // seconds at zero or less the whole peak goes in one Update.
    const float fade = seconds > 0 ? start_ * engine::Time::unscaledDeltaTime / seconds : start_;
    strength_ = std::max(0.f, strength_ - fade);
    if (auto* image = gameObject().GetComponent<ui::Image>()) image->color.a = strength_;
}

// ---- the ship hit, a big kill ----------------------------------------------------------------

void HitFeedback::Reflect(reflect::Builder<HitFeedback>& b) {
    b.field("hitKnock", &HitFeedback::hitKnock)
        .field("killFlash", &HitFeedback::killFlash)
        .field("hitStrength", &HitFeedback::hitStrength)
        .field("killStrength", &HitFeedback::killStrength)
        .field("hits", &HitFeedback::hits);
}

void HitFeedback::Update() {
    const float health = GameManager::PlayerHealth;
    const int kills = GameManager::bosseskilled + GameManager::minibosseskilled;
    // The first Update only records the baseline; measured against the initial 0, kills already
    // counted would set off a flash.
    if (!primed_) {  // the ships set the health as the scene starts
        primed_ = true;
        lastHealth_ = health;
        lastKills_ = kills;
        return;
    }
    if (health < lastHealth_) {
        ++hits;
        if (engine::GameObject* ship = fight::FindShip().get()) {
            fight::FlashSprites(*ship);
            fight::SpawnEffect(sparks, *ship, 0.6f);
        }
        if (ScreenFlash* knock = hitKnock.get()) knock->Flash(hitStrength);
    }
    if (kills > lastKills_)
        if (ScreenFlash* flash = killFlash.get()) flash->Flash(killStrength);
    // Saved on rises too, so after a heal from 15 to 20 a drop back to 15 counts as a hit.
    lastHealth_ = health;
    lastKills_ = kills;
}

// ---- pickups ---------------------------------------------------------------------------------

void EffectSound::Reflect(reflect::Builder<EffectSound>& b) {
    b.field("clip", &EffectSound::clip).field("volume", &EffectSound::volume);
}

void EffectSound::Start() {
    fight::PlaySound(clip, volume);
}

void SwellingGlow::Reflect(reflect::Builder<SwellingGlow>& b) {
    b.field("fromSize", &SwellingGlow::fromSize)
        .field("toSize", &SwellingGlow::toSize)
        .field("seconds", &SwellingGlow::seconds)
        .field("alpha", &SwellingGlow::alpha);
}

void SwellingGlow::Update() {
    auto* sprite = gameObject().GetComponent<render::SpriteRenderer>();
    if (!sprite) return;
    age_ += engine::Time::unscaledDeltaTime;
    const float t = seconds > 0 ? engine::Clamp01(age_ / seconds) : 1.f;
    // Growth slows towards the end: at half time the size has covered 0.75 of its range, 1.5 with
    // the default values, while alpha is down to a quarter, 0.2.
    const float size = engine::Lerp(fromSize, toSize, 1 - (1 - t) * (1 - t));
    sprite->size = {size, size};
    sprite->color.a = alpha * (1 - t) * (1 - t);  // gone well before it stops growing
}
