// Layout of a UI element on the canvas (see Canvas): anchors (fractions of the parent
// rectangle), a pivot, an anchored position and a size, in reference units. A tween can slide
// the anchored x position over a duration.
#pragma once

#include "platform/engine/component.h"

namespace ui {

struct Rect {
    float x = 0, y = 0, w = 0, h = 0;  // bottom-left corner and size
    bool Contains(engine::Vec2 p) const {
        return p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + h;
    }
};

class RectTransform : public engine::Component {
    COMPONENT(RectTransform)
public:
    static void Reflect(reflect::Builder<RectTransform>& b);

    engine::Vec2 anchorMin{0.5f, 0.5f};
    engine::Vec2 anchorMax{0.5f, 0.5f};
    engine::Vec2 pivot{0.5f, 0.5f};
    engine::Vec2 anchoredPosition{0, 0};
    engine::Vec2 sizeDelta{100, 100};
    // A shade or backdrop: its own picture covers the whole screen, notches included, while
    // its children are laid out in its rectangle as usual.
    bool fillsScreen = false;

    // Rectangle in canvas units (origin bottom-left of the canvas), from the parents' layout.
    Rect CanvasRect() const;
    // This element's rectangle inside `parent` (its own scale left out).
    Rect LayoutIn(const Rect& parent) const;

    // Slides anchoredPosition.x to `x` over `seconds` of game time (ease out).
    void TweenAnchoredX(float x, float seconds);
    bool tweening() const { return tweenLeft_ > 0; }

    void Update() override;

    // Convenience for scene building: anchor to one point of the parent with a size.
    RectTransform& Place(engine::Vec2 anchor, engine::Vec2 position, engine::Vec2 size) {
        anchorMin = anchorMax = anchor;
        anchoredPosition = position;
        sizeDelta = size;
        return *this;
    }
    // Stretch over the whole parent rectangle, with an inset margin.
    RectTransform& Stretch(float margin = 0) {
        anchorMin = {0, 0};
        anchorMax = {1, 1};
        anchoredPosition = {0, 0};
        sizeDelta = {-2 * margin, -2 * margin};
        return *this;
    }

private:
    float tweenFrom_ = 0, tweenTo_ = 0, tweenLeft_ = 0, tweenTotal_ = 0;
};

}  // namespace ui
