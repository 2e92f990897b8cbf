/*
 * Converts screen pixels to canvas units with one scale, the smaller of the two side ratios, so
 * the reference canvas fits and the other side gains units. The rectangles and ScreenToCanvas read
 * the current engine::Screen, so their results change with it.
 */
#include "platform/ui/canvas.h"

#include <algorithm>

#include "platform/engine/time.h"

namespace ui {

REGISTER_COMPONENT(Canvas);

void Canvas::Reflect(reflect::Builder<Canvas>& b) {
    b.field("sortingOrder", &Canvas::sortingOrder);
}

float Canvas::ScaleForScreen(int screenW, int screenH) {
    return std::min(static_cast<float>(screenW) / kReferenceWidth,
                    static_cast<float>(screenH) / kReferenceHeight);
}

engine::Vec2 Canvas::SizeForScreen(int screenW, int screenH) {
    const float s = ScaleForScreen(screenW, screenH);
    // A screen with a zero side has no usable scale; the reference size avoids dividing by it.
    if (s <= 0) return {kReferenceWidth, kReferenceHeight};
    // The side that fits exactly stays exact (no rounding of the reference size).
    const float w = static_cast<float>(screenW) / s, h = static_cast<float>(screenH) / s;
    return {std::max(w, kReferenceWidth), std::max(h, kReferenceHeight)};
}

Rect Canvas::FullRect() {
    const engine::Vec2 size = SizeForScreen(engine::Screen::width, engine::Screen::height);
    return {0, 0, size.x, size.y};
}

Rect Canvas::SafeRect() {
    const float s = ScaleForScreen(engine::Screen::width, engine::Screen::height);
    Rect r = FullRect();
    if (s <= 0) return r;
    const float left = std::max(0.f, engine::Screen::safeLeft) / s;
    const float right = std::max(0.f, engine::Screen::safeRight) / s;
    const float top = std::max(0.f, engine::Screen::safeTop) / s;
    const float bottom = std::max(0.f, engine::Screen::safeBottom) / s;
    // Margins that would leave less than the reference canvas are not honoured in full: the
    // interface needs its 1080 x 1920 units.
    const float spareX = std::max(0.f, r.w - kReferenceWidth);
    const float spareY = std::max(0.f, r.h - kReferenceHeight);
    // Both margins of an axis shrink by one factor. On a 1080 x 2000 screen, a top of 100 and a
    // bottom of 60 exceed the spare 80, so ky is 0.5 and 1920 units remain.
    const float kx = left + right > spareX ? spareX / (left + right) : 1.f;
    const float ky = top + bottom > spareY ? spareY / (top + bottom) : 1.f;
    return {left * kx, bottom * ky, r.w - (left + right) * kx, r.h - (top + bottom) * ky};
}

engine::Vec2 Canvas::ScreenToCanvas(engine::Vec2 screen) {
    const float s = ScaleForScreen(engine::Screen::width, engine::Screen::height);
    return s > 0 ? engine::Vec2{screen.x / s, screen.y / s} : screen;
}

}  // namespace ui
