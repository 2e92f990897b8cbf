/*
 * Works out the page in view from the row's horizontal offset, so drags, slides and moves by other
 * controls are all read the same way. Each frame LateUpdate lets FollowTouch start a slide, passes
 * the row's place to the ScrollRect, and has Refresh update the page, arrows and dots. SlideTo
 * animates and ShowPage jumps, both to an anchored x of -overflow * page / (pageCount - 1).
 */
#include "hangar/ship_carousel.h"

#include <algorithm>
#include <cmath>

#include "hangar/player_selection.h"
#include "hangar/scene_refs.h"
#include "platform/engine/game_object.h"
#include "platform/input/input.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/widgets.h"

REGISTER_COMPONENT(ShipCarousel);

void ShipCarousel::Reflect(reflect::Builder<ShipCarousel>& b) {
    b.field("content", &ShipCarousel::content)
        .field("PreviousButton", &ShipCarousel::PreviousButton)
        .field("NextButton", &ShipCarousel::NextButton)
        .field("WrapButton", &ShipCarousel::WrapButton)
        .field("dots", &ShipCarousel::dots)
        .field("pageCount", &ShipCarousel::pageCount)
        .field("page", &ShipCarousel::page);
    b.method("Next", &ShipCarousel::Next)
        .method("Previous", &ShipCarousel::Previous)
        .method("SlideTo", &ShipCarousel::SlideTo)
        .method("ShowPage", &ShipCarousel::ShowPage);
}

namespace {
ui::RectTransform* Rect(const engine::ObjectRef& o) {
    return o ? o->GetComponent<ui::RectTransform>() : nullptr;
}
}  // namespace

// How far the row can travel: a row 5000 wide in a view 1000 wide gives 4000, and a row that fits
// gives 0.
float ShipCarousel::Overflow() const {
    auto* row = Rect(content);
    auto* view = gameObject().GetComponent<ui::RectTransform>();
    if (!row || !view) return 0;
    return std::max(0.f, row->sizeDelta.x - view->CanvasRect().w);
}

// Maps an x of 0 to -overflow onto 0 to pageCount - 1: with an overflow of 4000 and five pages, x
// = -1500 gives 0.375 * 4 = 1.5. The early return also prevents a division by zero.
float ShipCarousel::PagePosition() const {
    auto* row = Rect(content);
    float overflow = Overflow();
    if (!row || overflow <= 0 || pageCount < 2) return 0;
    return std::clamp(-row->anchoredPosition.x / overflow, 0.f, 1.f) * (pageCount - 1);
}

void ShipCarousel::OnEnable() {
    // Forgets a touch that was under way when the object was disabled, so it is not handled as a
    // release now.
    touchDown_ = false;
    ShowPage(PlayerSelection::ShipFlown(PlayerSelection::PlayerSelected) - 1);
}

void ShipCarousel::ShowPage(int target) {
    // The inner max keeps the upper bound at 0 or more, since std::clamp needs its bounds in
    // order.
    page = std::clamp(target, 0, std::max(0, pageCount - 1));
    if (auto* row = Rect(content)) {
        row->TweenAnchoredX(-Overflow() * page / std::max(1, pageCount - 1), 0);  // stops a slide
        SyncScrollFromRow();
    }
    Refresh();
}

void ShipCarousel::SlideTo(int target) {
    target = std::clamp(target, 0, std::max(0, pageCount - 1));
    auto* scroll = gameObject().GetComponent<ui::ScrollRect>();
    // Speed left over from a drag would otherwise keep pushing the row during the slide.
    if (scroll) scroll->velocity = 0;
    if (auto* row = Rect(content))
        row->TweenAnchoredX(-Overflow() * target / std::max(1, pageCount - 1), slideSeconds);
}

void ShipCarousel::Next() {
    // Steps from the page nearest the row: at 1.4 it goes to page 2. SlideTo clamps a step past
    // the last page.
    SlideTo(static_cast<int>(std::lround(PagePosition())) + 1);
}

void ShipCarousel::Previous() {
    SlideTo(static_cast<int>(std::lround(PagePosition())) - 1);
}

// The scroll view lays the row out from its position each frame: keep it where the slides put it.
void ShipCarousel::SyncScrollFromRow() {
    auto* scroll = gameObject().GetComponent<ui::ScrollRect>();
    if (scroll && pageCount > 1) scroll->normalizedPosition = PagePosition() / (pageCount - 1);
}

void ShipCarousel::FollowTouch() {
    using input::Input;
    using input::TouchPhase;
    const bool touching = Input::touchCount() > 0;
    // With no touch the phase counts as Ended, so a touch that vanishes between frames is still
    // released below.
    const TouchPhase phase = touching ? Input::GetTouch(0).phase : TouchPhase::Ended;
    if (touching && phase == TouchPhase::Began) {
        // A new touch takes the row where it is, mid-slide or not.
        if (auto* row = Rect(content)) row->TweenAnchoredX(row->anchoredPosition.x, 0);
        touchDown_ = true;
        touchStartPages_ = PagePosition();
        return;
    }
    if (!touchDown_ || (phase != TouchPhase::Ended && phase != TouchPhase::Canceled)) return;
    touchDown_ = false;
    auto* row = Rect(content);
    if (!row || row->tweening()) return;  // a control released by this touch moves the row
    const float at = PagePosition();
    const int from = static_cast<int>(std::lround(touchStartPages_));
    int target = static_cast<int>(std::lround(at));
    // With swipePages at 0.12, a touch that began at page 2 and ends at 2.2 moves on to 3, and one
    // ending at 2.1 slides back to 2. At 2.6 the rounding has already chosen 3.
    if (target == from) {
        if (at - from > swipePages) target = from + 1;
        if (at - from < -swipePages) target = from - 1;
    }
    SlideTo(target);
}

void ShipCarousel::LateUpdate() {
    FollowTouch();
    // During a touch the ScrollRect moves the row, and writing its position would work against the
    // drag.
    if (!touchDown_) SyncScrollFromRow();
    Refresh();
}

void ShipCarousel::Refresh() {
    page = std::clamp(static_cast<int>(std::lround(PagePosition())), 0, std::max(0, pageCount - 1));
    hangar::Show(PreviousButton, page > 0);
    hangar::Show(NextButton, page < pageCount - 1);
    hangar::Show(WrapButton, page == pageCount - 1);
    for (size_t i = 0; i < dots.size(); ++i)
        if (auto* image = dots[i] ? dots[i]->GetComponent<ui::Image>() : nullptr)
            image->color = static_cast<int>(i) == page ? dotOn : dotOff;
}
