// The hangar's carousel: the five ships side by side on a row that scrolls sideways, one ship
// (a page) in view at a time. A swipe follows the finger and settles on the next page in its
// direction (or back, if it was short); the arrows step one page; the carousel opens on the
// equipped ship. Every move is a slide of the row's anchored x, so another control that slides
// the row (SnapUpgradeUI) fits in: whatever slid it, the carousel reads the page from where the
// row is.
//
// Sits on the view with the ScrollRect whose `content` is the row; its per-frame work runs after
// movement, so it sees the row where this frame's scroll and slides put it.
#pragma once

#include <vector>

#include "platform/engine/component.h"

class ShipCarousel : public engine::Component {
    COMPONENT(ShipCarousel)
public:
    static void Reflect(reflect::Builder<ShipCarousel>& b);

    engine::ObjectRef content;                     // the row of pages
    engine::ObjectRef PreviousButton, NextButton;  // hidden at the first / last page
    engine::ObjectRef WrapButton;                  // shown at the last page only
    std::vector<engine::ObjectRef> dots;           // one image per page
    engine::Color dotOn{1, 1, 1, 1}, dotOff{1, 1, 1, 0.3f};
    int pageCount = 5;
    float slideSeconds = 0.25f;
    float swipePages = 0.12f;  // a release this far from its page (in pages) moves on one page
    int page = 0;              // the page in view, 0 to pageCount - 1

    void OnEnable() override;
    void LateUpdate() override;

    void Next();
    void Previous();
    void SlideTo(int target);
    void ShowPage(int target);  // at once

private:
    float Overflow() const;
    float PagePosition() const;  // where the row is, in pages
    void SyncScrollFromRow();
    void FollowTouch();
    void Refresh();

    bool touchDown_ = false;
    float touchStartPages_ = 0;
};
