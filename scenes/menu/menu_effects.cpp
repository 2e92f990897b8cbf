/*
 * Drives the menu's small motions and keeps some of its pictures, texts and visibility in step
 * with other state. The slide and the fade restart in OnEnable and then advance in Update until
 * their time is up; the other components work from Update alone. Timing uses unscaled delta time,
 * so a changed time scale does not slow it. Components look up their neighbours on the same object
 * every frame and do nothing when one is missing.
 */
#include "scenes/menu/menu_effects.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/engine/game_object.h"
#include "platform/engine/time.h"
#include "platform/prefs/current.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/widgets.h"
#include "run/store_keys.h"
#include "scenes/tuning/ship_tuning.h"

REGISTER_COMPONENT(MenuSlideIn);
REGISTER_COMPONENT(MenuFadeOut);
REGISTER_COMPONENT(MenuBreathe);
REGISTER_COMPONENT(MenuShipPreview);
REGISTER_COMPONENT(MenuSliderLabel);
REGISTER_COMPONENT(MenuVisibilityLink);

namespace {
// Cubic ease-out for t in 0..1: fast at first, slow at the end. Halfway through, t = 0.5 gives 1 -
// 0.125 = 0.875.
float EaseOut(float t) {
    return 1 - (1 - t) * (1 - t) * (1 - t);
}
}  // namespace

void MenuSlideIn::Reflect(reflect::Builder<MenuSlideIn>& b) {
    b.field("seconds", &MenuSlideIn::seconds);
}

void MenuSlideIn::OnEnable() {
    auto* rt = gameObject().GetComponent<ui::RectTransform>();
    if (!rt) return;
    // The resting place is read only once: an object hidden in mid-slide and shown again is still
    // displaced, and reading it then would shift its home for good.
    if (!captured_) rest_ = rt->anchoredPosition;
    captured_ = true;
    elapsed_ = 0;
    rt->anchoredPosition = rest_ + offset;
}

void MenuSlideIn::Update() {
    auto* rt = gameObject().GetComponent<ui::RectTransform>();
    if (!rt || !captured_ || elapsed_ >= seconds) return;
    elapsed_ += engine::Time::unscaledDeltaTime;
    float t = seconds > 0 ? engine::Clamp01(elapsed_ / seconds) : 1.f;
    rt->anchoredPosition = rest_ + offset * (1 - EaseOut(t));
}

void MenuFadeOut::Reflect(reflect::Builder<MenuFadeOut>& b) {
    b.field("seconds", &MenuFadeOut::seconds);
}

void MenuFadeOut::OnEnable() {
    elapsed_ = 0;
    if (auto* image = gameObject().GetComponent<ui::Image>()) from_ = image->color.a;
}

void MenuFadeOut::Update() {
    auto* image = gameObject().GetComponent<ui::Image>();
    // The strict comparison lets a duration of 0 through once, so the image still becomes
    // transparent on its first update.
    if (!image || elapsed_ > seconds) return;
    elapsed_ += engine::Time::unscaledDeltaTime;
    float t = seconds > 0 ? engine::Clamp01(elapsed_ / seconds) : 1.f;
    image->color.a = from_ * (1 - EaseOut(t));
}

void MenuBreathe::Reflect(reflect::Builder<MenuBreathe>& b) {
    b.field("period", &MenuBreathe::period).field("amount", &MenuBreathe::amount);
}

void MenuBreathe::Update() {
    phase_ += engine::Time::unscaledDeltaTime;
    // Wrapping by one period keeps the sine continuous and stops the phase from growing until
    // floats lose precision.
    if (period > 0 && phase_ > period) phase_ -= period;
    float k = period > 0 ? 1 + amount * std::sin(phase_ * 6.2831853f / period) : 1.f;
    gameObject().SetLocalScale({k, k, 1});
}

void MenuShipPreview::Reflect(reflect::Builder<MenuShipPreview>& b) {
    b.field("shownShip", &MenuShipPreview::shownShip);
}

void MenuShipPreview::Update() {
    int ship = prefs::Current().GetInt(store_key::kSelectedPlayer, 1);
    // Keeps the index below within 0 to 4; a stored 7 shows ship 1.
    if (ship < 1 || ship > 5) ship = 1;
    // The starting value 0 matches no ship, so the first update sets the picture; later ones do so
    // only after a change.
    if (ship == shownShip) return;
    shownShip = ship;
    if (auto* image = gameObject().GetComponent<ui::Image>())
        image->sprite = ship_tuning::kShips[ship - 1].shape;
}

void MenuSliderLabel::Reflect(reflect::Builder<MenuSliderLabel>& b) {
    b.field("slider", &MenuSliderLabel::slider);
}

void MenuSliderLabel::Update() {
    auto* s = slider ? slider->GetComponent<ui::Slider>() : nullptr;
    auto* t = gameObject().GetComponent<ui::Text>();
    if (!s || !t) return;
    // The inner max keeps the upper bound from falling below the lower one, which std::clamp does
    // not allow.
    float shown = std::clamp(s->value, s->minValue, std::max(s->minValue, s->maxValue));
    char text[48];
    // Rounds the value down so progress is not overstated: 49.8 of 50 reads "49 / 50".
    std::snprintf(text, sizeof text, "%.0f / %.0f", std::floor(shown), s->maxValue);
    if (t->text != text) t->text = text;
}

void MenuVisibilityLink::Reflect(reflect::Builder<MenuVisibilityLink>& b) {
    b.field("watched", &MenuVisibilityLink::watched)
        .field("target", &MenuVisibilityLink::target)
        .field("whileNoneShown", &MenuVisibilityLink::whileNoneShown);
}

void MenuVisibilityLink::Update() {
    bool any = false;
    // An empty reference counts as hidden, and so does an empty list as a whole.
    for (const engine::ObjectRef& o : watched) any = any || (o && o->activeSelf());
    const bool show = whileNoneShown ? !any : any;
    if (target && target->activeSelf() != show) target->SetActive(show);
}
