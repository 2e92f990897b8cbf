/*
 * Follows the first touch and turns it into button clicks, slider and scrollbar values, and
 * scrolling. Process converts the touch to the drawer's pixels and passes it to Begin, Move or
 * End. Begin picks the topmost target and keeps copies of its hit rectangle, so later moves need
 * no layout; Move applies the drag; End clicks or hands a scroll view its speed. Release then
 * clears the held handles, so one gesture never leaks into the next.
 */
#include "platform/ui/ui_input.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/game_object.h"
#include "platform/engine/time.h"
#include "platform/engine/world.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/widgets.h"

namespace ui {

namespace {

bool Inside(const HitTarget& h, engine::Vec2 p) {
    return p.x >= h.x0 && p.x <= h.x1 && p.y >= h.y0 && p.y <= h.y1;
}

}  // namespace

// Searches backwards because targets are in draw order, and skips those whose object is gone. The
// result points into the layout's own list, so copy it if it must outlast the next change to that
// list.
const HitTarget* TopHitAt(const CanvasDrawer& layout, engine::Vec2 p) {
    const auto& hits = layout.hitTargets();
    for (size_t i = hits.size(); i-- > 0;)
        if (Inside(hits[i], p) && hits[i].object) return &hits[i];
    return nullptr;
}

namespace {

const HitTarget* FindTarget(const CanvasDrawer& layout, engine::GameObject* o) {
    for (const HitTarget& h : layout.hitTargets())
        if (h.object.get() == o) return &h;
    return nullptr;
}

// How far the content of a scroll view can move, in canvas units.
float Overflow(const ScrollRect& sr, const HitTarget& view) {
    auto* c = sr.content ? sr.content->GetComponent<RectTransform>() : nullptr;
    if (!c) return 0;
    // Content 3000 high in a view of 1200 can move 1800; content that fits gives 0, which Move
    // takes as nothing to scroll.
    return sr.vertical ? std::max(0.f, c->sizeDelta.y - view.viewH)
                       : std::max(0.f, c->sizeDelta.x - view.viewW);
}

void SetPressed(const engine::ObjectRef& o, bool pressed) {
    if (auto* b = o ? o->GetComponent<Button>() : nullptr) b->pressed = pressed;
}

}  // namespace

void UiInput::Process(const CanvasDrawer& layout, int viewportHeight) {
    if (input::Input::touchCount() == 0) {
        // The touch vanished without an end phase, so the gesture is cancelled where it was last
        // seen and nothing gets clicked.
        if (down_) End(last_, true);
        return;
    }
    input::Touch t = input::Input::GetTouch(0);
    // Touches count y upwards, hit targets downwards: in a viewport 1920 high, 1900 becomes 20.
    engine::Vec2 p{t.position.x, static_cast<float>(viewportHeight) - t.position.y};
    switch (t.phase) {
        case input::TouchPhase::Began:
            if (down_) End(last_, true);
            Begin(layout, p);
            break;
        case input::TouchPhase::Moved:
        case input::TouchPhase::Stationary:
            if (down_) Move(p);
            break;
        case input::TouchPhase::Ended:
            if (down_) End(p, false);
            break;
        case input::TouchPhase::Canceled:
            if (down_) End(p, true);
            break;
    }
}

void UiInput::Begin(const CanvasDrawer& layout, engine::Vec2 p) {
    Release();
    down_ = true;
    start_ = last_ = p;
    lastTime_ = engine::Time::unscaledTime;
    velocity_ = 0;
    // The topmost target under the touch decides; the scroll view around it may take over.
    const HitTarget* top = TopHitAt(layout, p);
    if (!top) return;
    const HitTarget& h = *top;
    switch (h.kind) {
        case HitTarget::kButton:
            if (auto* b = h.object->GetComponent<Button>(); b && b->interactable) {
                button_ = h.object;
                buttonHit_ = h;
                b->pressed = true;
            }
            break;
        case HitTarget::kSlider:
            slider_ = h.object;
            sliderHit_ = h;
            SetSliderFromTouch(p);
            break;
        case HitTarget::kScrollbar:
            bar_ = h.object;
            barHit_ = h;
            SetBarFromTouch(p);
            break;
        case HitTarget::kScrollView:
            scroll_ = h.object;
            scrollHit_ = h;
            // Touching a view that is still coasting stops it.
            if (auto* sr = scroll_->GetComponent<ScrollRect>()) sr->velocity = 0;
            break;
        case HitTarget::kBlocker:
            break;
    }
    // Only remembers the surrounding view. Move lets it take over from a held button, while a
    // slider or scrollbar keeps its drag.
    if (h.kind != HitTarget::kScrollView && h.scrollView)
        if (const HitTarget* view = FindTarget(layout, h.scrollView.get())) {
            scrollCandidate_ = h.scrollView;
            scrollHit_ = *view;
        }
}

void UiInput::Move(engine::Vec2 p) {
    double now = engine::Time::unscaledTime;
    float dt = static_cast<float>(now - lastTime_);
    if (button_) {
        // Sliding off a button lifts its pressed look; a drag inside a scroll view scrolls.
        SetPressed(button_, Inside(buttonHit_, p));
        // Once the drag passes the threshold, button_ is dropped for good, so End cannot click it
        // even if the finger returns.
        if (scrollCandidate_ && (p - start_).Length() > dragThreshold) {
            SetPressed(button_, false);
            button_ = {};
            scroll_ = scrollCandidate_;
            if (auto* sr = scroll_->GetComponent<ScrollRect>()) sr->velocity = 0;
        }
    }
    if (slider_) SetSliderFromTouch(p);
    if (bar_) SetBarFromTouch(p);
    if (auto* sr = scroll_ ? scroll_->GetComponent<ScrollRect>() : nullptr) {
        float overflow = Overflow(*sr, scrollHit_);
        if (overflow > 0) {
            engine::Vec2 d = p - last_;
            // Canvas units (y up): the content follows the finger.
            float units =
                sr->vertical ? -d.y * scrollHit_.unitsPerPixel : -d.x * scrollHit_.unitsPerPixel;
            // Turns the drag into a share of the range: a finger moving up 90 pixels at 0.5 units
            // per pixel is 45 units, and over an overflow of 1800 that adds 0.025.
            float step = units / overflow;
            sr->normalizedPosition = engine::Clamp01(sr->normalizedPosition + step);
            // Averages the old speed with the newest, so a finger resting before it lifts halves
            // the speed on each update. Tiny time steps are left out because dividing by them
            // would blow it up.
            if (dt > 1e-4f) velocity_ = engine::Lerp(velocity_, step / dt, 0.5f);
        }
    }
    last_ = p;
    lastTime_ = now;
}

void UiInput::End(engine::Vec2 p, bool cancelled) {
    // Applies the final position first, since it may still turn a press into a scroll.
    Move(p);
    if (!cancelled && button_ && Inside(buttonHit_, p)) {
        engine::ObjectRef pressed = button_;
        SetPressed(pressed, false);
        // Cleared before Click, so the press is already over when the action runs.
        button_ = {};
        if (auto* b = pressed ? pressed->GetComponent<Button>() : nullptr) b->Click();
    }
    // The speed is in whole scroll ranges per second, capped at 4 either way; a cancelled drag
    // stops dead.
    if (auto* sr = scroll_ ? scroll_->GetComponent<ScrollRect>() : nullptr)
        sr->velocity = cancelled ? 0 : std::clamp(velocity_, -4.f, 4.f);
    Release();
}

void UiInput::Release() {
    SetPressed(button_, false);
    button_ = scroll_ = slider_ = bar_ = scrollCandidate_ = {};
    down_ = false;
}

void UiInput::SetSliderFromTouch(engine::Vec2 p) {
    auto* s = slider_ ? slider_->GetComponent<Slider>() : nullptr;
    if (!s) return;
    const HitTarget& h = sliderHit_;
    // The shown shape decides the direction; a square counts as horizontal.
    bool vertical = (h.y1 - h.y0) > (h.x1 - h.x0);
    // Pixel y grows downwards, so a vertical slider has its minimum at the bottom: from 100 to
    // 300, a touch at 150 gives 0.75. The floor of 1 avoids dividing by zero.
    float t = vertical ? (h.y1 - p.y) / std::max(1.f, h.y1 - h.y0)
                       : (p.x - h.x0) / std::max(1.f, h.x1 - h.x0);
    s->value = engine::Lerp(s->minValue, s->maxValue, engine::Clamp01(t));
}

void UiInput::SetBarFromTouch(engine::Vec2 p) {
    auto* bar = bar_ ? bar_->GetComponent<Scrollbar>() : nullptr;
    if (!bar) return;
    const HitTarget& h = barHit_;
    // Unlike the slider, a vertical bar is 0 at the top and grows downwards, matching the scroll
    // position.
    float t = bar->vertical ? (p.y - h.y0) / std::max(1.f, h.y1 - h.y0)
                            : (p.x - h.x0) / std::max(1.f, h.x1 - h.x0);
    bar->value = engine::Clamp01(t);
    // A scroll view that mirrors this bar follows it.
    if (auto* w = engine::World::current)
        for (auto* c : w->components())
            if (auto* sr = dynamic_cast<ScrollRect*>(c); sr && sr->scrollbar == bar_) {
                // Set directly and with its speed zeroed, so leftover coasting does not pull the
                // view away from the bar.
                sr->normalizedPosition = bar->value;
                sr->velocity = 0;
            }
}

}  // namespace ui
