#include "scenes/menu/menu_effects.h"

#include <cmath>

#include "platform/engine/game_object.h"
#include "platform/engine/time.h"
#include "platform/prefs/current.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/widgets.h"
#include "scenes/tuning/ship_tuning.h"

REGISTER_COMPONENT(MenuSlideIn);
REGISTER_COMPONENT(MenuFadeOut);
REGISTER_COMPONENT(MenuBreathe);
REGISTER_COMPONENT(MenuShipPreview);

namespace {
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
    if (period > 0 && phase_ > period) phase_ -= period;
    float k = period > 0 ? 1 + amount * std::sin(phase_ * 6.2831853f / period) : 1.f;
    gameObject().SetLocalScale({k, k, 1});
}

void MenuShipPreview::Reflect(reflect::Builder<MenuShipPreview>& b) {
    b.field("shownShip", &MenuShipPreview::shownShip);
}

void MenuShipPreview::Update() {
    int ship = prefs::Current().GetInt("SelectedPlayer", 1);
    if (ship < 1 || ship > 5) ship = 1;
    if (ship == shownShip) return;
    shownShip = ship;
    if (auto* image = gameObject().GetComponent<ui::Image>())
        image->sprite = ship_tuning::kShips[ship - 1].shape;
}
