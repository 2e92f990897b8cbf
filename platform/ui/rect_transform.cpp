/*
 * Resolves anchors, pivot, offset and size into a rectangle in canvas units, and slides the x
 * position over time. CanvasRect climbs the parents first, then applies LayoutIn and the local
 * scale at each level on the way back. TweenAnchoredX only stores the ends and the duration;
 * Update does the moving.
 */
#include "platform/ui/rect_transform.h"

#include "platform/engine/game_object.h"
#include "platform/engine/time.h"
#include "platform/ui/canvas.h"

namespace ui {

REGISTER_COMPONENT(RectTransform);

void RectTransform::Reflect(reflect::Builder<RectTransform>& b) {
    b.field("sizeDelta", &RectTransform::sizeDelta);
}

Rect RectTransform::LayoutIn(const Rect& parent) const {
    float ax0 = parent.x + parent.w * anchorMin.x, ax1 = parent.x + parent.w * anchorMax.x;
    float ay0 = parent.y + parent.h * anchorMin.y, ay1 = parent.y + parent.h * anchorMax.y;
    // Anchors that coincide span nothing, so sizeDelta is the size itself; stretched ones add it
    // to the span: a 1000 wide parent with -20 gives 980.
    float w = (ax1 - ax0) + sizeDelta.x, h = (ay1 - ay0) + sizeDelta.y;
    // The pivot sits at the anchor reference point plus the anchored position.
    float px = ax0 + (ax1 - ax0) * pivot.x + anchoredPosition.x;
    float py = ay0 + (ay1 - ay0) * pivot.y + anchoredPosition.y;
    return {px - w * pivot.x, py - h * pivot.y, w, h};
}

Rect RectTransform::CanvasRect() const {
    Rect parent = Canvas::FullRect();
    if (engine::GameObject* p = gameObject().parent()) {
        if (p->GetComponent<Canvas>())
            parent = Canvas::SafeRect();
        else if (auto* prt = p->GetComponent<RectTransform>())
            parent = prt->CanvasRect();
    }
    Rect r = LayoutIn(parent);
    // Scaled about the pivot.
    const engine::Vec3 s = gameObject().localScale();
    // The pivot point stays put: x 0, width 100, pivot 0.5 and scale 2 give x -50, width 200.
    const float px = r.x + r.w * pivot.x, py = r.y + r.h * pivot.y;
    r.w *= s.x;
    r.h *= s.y;
    return {px - r.w * pivot.x, py - r.h * pivot.y, r.w, r.h};
}

void RectTransform::TweenAnchoredX(float x, float seconds) {
    if (seconds <= 0) {
        anchoredPosition.x = x;
        tweenLeft_ = 0;
        return;
    }
    tweenFrom_ = anchoredPosition.x;
    tweenTo_ = x;
    tweenLeft_ = tweenTotal_ = seconds;
}

void RectTransform::Update() {
    if (tweenLeft_ <= 0) return;
    tweenLeft_ -= engine::Time::deltaTime;
    // The last step uses exactly 1, so the slide lands on its target without overshooting.
    float t = tweenLeft_ <= 0 ? 1.f : 1.f - tweenLeft_ / tweenTotal_;
    float eased = 1.f - (1.f - t) * (1.f - t);
    anchoredPosition.x = engine::Lerp(tweenFrom_, tweenTo_, eased);
}

}  // namespace ui
