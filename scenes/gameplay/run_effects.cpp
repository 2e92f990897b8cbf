/*
 * Drives four small interface effects from unscaled real time. Each effect keeps its own clock or
 * time stamp, and OnEnable restarts the blink, pop-in and fade, so hiding and showing an object
 * replays them. The per-frame updates write straight into the object's scale or the alpha of its
 * image and text. The sound has no update and is decided entirely at the moment of showing.
 */
#include "scenes/gameplay/run_effects.h"

#include <cmath>

#include "core/game_manager.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/game_object.h"
#include "platform/engine/time.h"
#include "platform/ui/widgets.h"

REGISTER_COMPONENT(RunBlink);
REGISTER_COMPONENT(RunPopIn);
REGISTER_COMPONENT(RunShowSound);
REGISTER_COMPONENT(RunFadeAfter);

void RunBlink::Reflect(reflect::Builder<RunBlink>& b) {
    b.field("period", &RunBlink::period).field("minAlpha", &RunBlink::minAlpha);
}

void RunBlink::OnEnable() {
    phase_ = 0;
}

void RunBlink::Update() {
    phase_ += engine::Time::unscaledDeltaTime;
    // The cosine starts at its peak, so each showing begins at full alpha: with period 0.7 and
    // minAlpha 0.25, alpha is 1 at 0 s and 0.25 at 0.35 s. A period of zero or less holds it at 1.
    float wave = period > 0 ? 0.5f + 0.5f * std::cos(phase_ * 6.2831853f / period) : 1.f;
    float alpha = minAlpha + (1 - minAlpha) * wave;
    if (auto* image = gameObject().GetComponent<ui::Image>()) image->color.a = alpha;
    if (auto* text = gameObject().GetComponent<ui::Text>()) text->color.a = alpha;
}

void RunPopIn::Reflect(reflect::Builder<RunPopIn>& b) {
    b.field("seconds", &RunPopIn::seconds).field("fromScale", &RunPopIn::fromScale);
}

void RunPopIn::OnEnable() {
    elapsed_ = 0;
    gameObject().SetLocalScale({fromScale, fromScale, 1});
}

void RunPopIn::Update() {
    // Tested before time is added, so the frame that crosses the end still runs with t at 1 and
    // lands on full scale.
    if (elapsed_ >= seconds) return;
    elapsed_ += engine::Time::unscaledDeltaTime;
    float t = seconds > 0 ? engine::Clamp01(elapsed_ / seconds) : 1.f;
    // Ease out with a touch of overshoot.
    float eased = 1 + 1.7f * std::pow(t - 1, 3.f) + 0.7f * std::pow(t - 1, 2.f);
    float s = engine::Lerp(fromScale, 1.f, eased);
    gameObject().SetLocalScale({s, s, 1});
}

void RunShowSound::Reflect(reflect::Builder<RunShowSound>& b) {
    b.field("clip", &RunShowSound::clip)
        .field("volume", &RunShowSound::volume)
        .field("minInterval", &RunShowSound::minInterval)
        .field("quietAfterGameOver", &RunShowSound::quietAfterGameOver);
}

void RunShowSound::OnEnable() {
    if (quietAfterGameOver && GameManager::gameover) return;
    double now = engine::Time::unscaledTime;
    // A refused showing leaves lastPlayed_ alone, so the interval counts from the last accepted
    // one.
    if (now - lastPlayed_ < minInterval) return;
    lastPlayed_ = now;
    if (auto* source = gameObject().GetComponent<audio::AudioSource>())
        source->PlayOneShot(audio::Clips::Get(clip), volume);
}

void RunFadeAfter::Reflect(reflect::Builder<RunFadeAfter>& b) {
    b.field("delay", &RunFadeAfter::delay)
        .field("seconds", &RunFadeAfter::seconds)
        .field("shownFor", &RunFadeAfter::elapsed_);
}

namespace {

template <class F>
void ForEachPart(engine::GameObject& o, F&& f) {
    f(o);
    for (const engine::ObjectRef& child : o.children())
        if (engine::GameObject* c = child.get()) ForEachPart(*c, f);
}

}  // namespace

void RunFadeAfter::OnEnable() {
    elapsed_ = 0;
    // Recorded on the first enable only; a later one could find alphas already faded and take
    // those as full.
    if (parts_.empty())  // the colours as built are the full ones
        ForEachPart(gameObject(), [this](engine::GameObject& o) {
            if (auto* image = o.GetComponent<ui::Image>())
                parts_.push_back({o.ref(), image->color.a, false});
            if (auto* text = o.GetComponent<ui::Text>())
                parts_.push_back({o.ref(), text->color.a, true});
        });
    Apply(1);
}

void RunFadeAfter::Update() {
    if (elapsed_ > delay + seconds) return;
    elapsed_ += engine::Time::unscaledDeltaTime;
    // With delay 3 and seconds 0.6, 3.3 s gives t = 0.5 and half of each recorded alpha.
    const float t = seconds > 0 ? engine::Clamp01((elapsed_ - delay) / seconds) : 1.f;
    Apply(elapsed_ < delay ? 1.f : 1 - t);
}

void RunFadeAfter::Apply(float share) {
    for (const Faded& p : parts_) {
        engine::GameObject* o = p.object.get();
        if (!o) continue;
        if (p.text) {
            if (auto* text = o->GetComponent<ui::Text>()) text->color.a = p.alpha * share;
        } else if (auto* image = o->GetComponent<ui::Image>()) {
            image->color.a = p.alpha * share;
        }
    }
}
