/*
 * Registers the widgets, lists some of their fields and methods by name for reflection, and holds
 * their behaviour. Button::Click runs the listeners, ScrollRect::Update places the content from
 * the normalised position, and Animator plays one clip at a time once SetTrigger has chosen it.
 * Both updates count unscaled time.
 */
#include "platform/ui/widgets.h"

#include "platform/engine/game_object.h"
#include "platform/engine/time.h"
#include "platform/ui/rect_transform.h"

namespace ui {

REGISTER_COMPONENT(Text);
REGISTER_COMPONENT(Image);
REGISTER_COMPONENT(Button);
REGISTER_COMPONENT(Slider);
REGISTER_COMPONENT(Scrollbar);
REGISTER_COMPONENT(ScrollRect);
REGISTER_COMPONENT(Animator);

void Text::Reflect(reflect::Builder<Text>& b) {
    b.field("text", &Text::text);
    b.field("fontSize", &Text::fontSize);
}
void Image::Reflect(reflect::Builder<Image>& b) {
    b.field("sprite", &Image::sprite);
    b.field("fillAmount", &Image::fillAmount);
}
void Button::Reflect(reflect::Builder<Button>& b) {
    b.field("interactable", &Button::interactable);
    b.method("Click", &Button::Click);
}
void Slider::Reflect(reflect::Builder<Slider>& b) {
    b.field("value", &Slider::value);
    b.field("maxValue", &Slider::maxValue);
}
void Scrollbar::Reflect(reflect::Builder<Scrollbar>& b) {
    b.field("value", &Scrollbar::value);
}
void ScrollRect::Reflect(reflect::Builder<ScrollRect>& b) {
    b.field("normalizedPosition", &ScrollRect::normalizedPosition);
    b.field("velocity", &ScrollRect::velocity);
}
void Animator::Reflect(reflect::Builder<Animator>& b) {
    b.field("lastTrigger", &Animator::lastTrigger);
    b.field("triggerCount", &Animator::triggerCount);
    b.method("SetTrigger", &Animator::SetTrigger);
}

void Button::Click() {
    if (!interactable || !gameObject().activeInHierarchy()) return;
    auto actions = onClick;  // an action may change the list (or the scene)
    for (auto& a : actions)
        if (a) a();
}

void ScrollRect::Update() {
    if (velocity != 0) {
        float dt = engine::Time::unscaledDeltaTime;
        normalizedPosition = engine::Clamp01(normalizedPosition + velocity * dt);
        // The speed is a share of the whole scroll range per second and fades every frame: at dt
        // 0.02 it keeps 0.9 of itself, and from dt 0.2 upwards it drops to 0.
        velocity *= 1.f - engine::Clamp01(dt * 5);
        if (std::abs(velocity) < 0.001f) velocity = 0;
    }
    if (auto* bar = scrollbar ? scrollbar->GetComponent<Scrollbar>() : nullptr)
        bar->value = normalizedPosition;
    // Lay the content out: at 0 its start is at the view's start, at 1 its end at the view's end.
    auto* view = gameObject().GetComponent<RectTransform>();
    auto* c = content ? content->GetComponent<RectTransform>() : nullptr;
    if (!view || !c) return;
    Rect v = view->CanvasRect();
    if (vertical) {
        // Content 1500 high in a view of 500 overflows by 1000, so position 0.25 raises it by 250.
        // Content that fits gives 0 and stays at the start.
        float overflow = std::max(0.f, c->sizeDelta.y - v.h);
        c->anchorMin = {0.f, 1.f};
        c->anchorMax = {1.f, 1.f};
        c->pivot = {0.5f, 1.f};
        c->anchoredPosition.y = overflow * normalizedPosition;
    } else {
        float overflow = std::max(0.f, c->sizeDelta.x - v.w);
        c->anchorMin = {0.f, 0.f};
        c->anchorMax = {0.f, 1.f};
        c->pivot = {0.f, 0.5f};
        c->anchoredPosition.x = -overflow * normalizedPosition;
    }
}

void Animator::SetTrigger(const std::string& name) {
    // The name and count are recorded even when no clip matches; a clip already playing then
    // carries on.
    lastTrigger = name;
    ++triggerCount;
    for (auto& c : clips)
        if (c.trigger == name) {
            // This points into clips, so the list must not change while a clip plays. Applying t =
            // 0 at once shows the first pose without waiting for Update.
            current_ = &c;
            elapsed_ = 0;
            if (c.apply) c.apply(gameObject(), 0);
            return;
        }
}

void Animator::Update() {
    if (!current_) return;
    elapsed_ += engine::Time::unscaledDeltaTime;
    // A duration of zero or less ends on the first update, still applying t = 1 once.
    float t = current_->duration > 0 ? engine::Clamp01(elapsed_ / current_->duration) : 1.f;
    if (current_->apply) current_->apply(gameObject(), t);
    if (t >= 1) current_ = nullptr;
}

}  // namespace ui
