/*
 * Builds UI clips as closures over a time t that ends at 1. Make gives a clip a Rest record, fills
 * it from the object on the first step and releases it once t reaches 1. The clip functions
 * compute each step from those resting values, not from the step before, so uneven frame times add
 * no error. The object is back at rest only after a step with t >= 1.
 */
#include "platform/ui/animation_clips.h"

#include <cmath>
#include <memory>

#include "platform/engine/game_object.h"
#include "platform/ui/rect_transform.h"

namespace ui::clips {

namespace {

constexpr float kPi = 3.14159265f;

// Cubic ease-out, fast first and flat at the end: t = 0.5 gives 1 - 0.125 = 0.875.
float EaseOut(float t) {
    return 1 - (1 - t) * (1 - t) * (1 - t);
}

// What a clip found on its object when it started, to return to at its end.
struct Rest {
    bool captured = false;
    engine::Vec2 position;
    engine::Vec3 scale{1, 1, 1};
    float imageAlpha = 1, textAlpha = 1;
};

void Capture(engine::GameObject& o, Rest& r) {
    if (auto* rt = o.GetComponent<RectTransform>()) r.position = rt->anchoredPosition;
    r.scale = o.localScale();
    if (auto* img = o.GetComponent<Image>()) r.imageAlpha = img->color.a;
    if (auto* txt = o.GetComponent<Text>()) r.textAlpha = txt->color.a;
    r.captured = true;
}

// Runs `step` with the object's resting state, taken when the clip starts; a clip started
// again before it ended keeps the first resting state, so it never drifts.
AnimationClip Make(std::string trigger, float seconds,
                   std::function<void(engine::GameObject&, const Rest&, float)> step) {
    // Copies of the clip share this record, so one clip must not animate two objects at
    // overlapping times.
    auto rest = std::make_shared<Rest>();
    AnimationClip c;
    c.trigger = std::move(trigger);
    c.duration = seconds;
    c.apply = [rest, step = std::move(step)](engine::GameObject& o, float t) {
        if (!rest->captured) Capture(o, *rest);
        step(o, *rest, t);
        // Released after the final step has used it; the next start captures the object afresh.
        if (t >= 1) rest->captured = false;
    };
    return c;
}

void SetScale(engine::GameObject& o, const Rest& r, float k) {
    o.SetLocalScale({r.scale.x * k, r.scale.y * k, r.scale.z});
}

}  // namespace

AnimationClip Shake(std::string trigger, float amplitude, float seconds) {
    return Make(std::move(trigger), seconds,
                [amplitude](engine::GameObject& o, const Rest& r, float t) {
                    auto* rt = o.GetComponent<RectTransform>();
                    if (!rt) return;
                    // Three full swings that fade linearly: amplitude 24 first peaks near t = 1/12
                    // at about 24 * 11/12 = 22. The end is set to exactly 0, as sin of a float
                    // multiple of pi is not.
                    float dx = t >= 1 ? 0.f : amplitude * (1 - t) * std::sin(t * 6 * kPi);
                    rt->anchoredPosition = {r.position.x + dx, r.position.y};
                });
}

AnimationClip Pop(std::string trigger, float overshoot, float seconds) {
    return Make(std::move(trigger), seconds,
                [overshoot](engine::GameObject& o, const Rest& r, float t) {
                    // Up to 1 + overshoot by a third of the way, then back down to 1.
                    float k = t < 1.f / 3 ? 1 + overshoot * EaseOut(t * 3)
                                          : 1 + overshoot * (1 - EaseOut((t - 1.f / 3) * 1.5f));
                    // With overshoot 0.18 both halves of the curve meet at 1.18 when t = 1/3.
                    SetScale(o, r, t >= 1 ? 1.f : k);
                });
}

AnimationClip Pulse(std::string trigger, float amount, float seconds) {
    return Make(std::move(trigger), seconds,
                [amount](engine::GameObject& o, const Rest& r, float t) {
                    SetScale(o, r, t >= 1 ? 1.f : 1 + amount * std::sin(t * kPi));
                });
}

AnimationClip FadeIn(std::string trigger, float seconds) {
    return Make(std::move(trigger), seconds, [](engine::GameObject& o, const Rest& r, float t) {
        // The first step may write alpha 0, so the target alpha has to come from the captured
        // rest.
        float k = EaseOut(t);
        if (auto* img = o.GetComponent<Image>()) img->color.a = r.imageAlpha * k;
        if (auto* txt = o.GetComponent<Text>()) txt->color.a = r.textAlpha * k;
    });
}

AnimationClip SlideIn(std::string trigger, float offset, float seconds) {
    return Make(std::move(trigger), seconds,
                [offset](engine::GameObject& o, const Rest& r, float t) {
                    auto* rt = o.GetComponent<RectTransform>();
                    if (!rt) return;
                    rt->anchoredPosition = {r.position.x, r.position.y - offset * (1 - EaseOut(t))};
                });
}

}  // namespace ui::clips
