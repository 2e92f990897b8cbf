/*
 * Fits the reference canvas to a screen with one scale for both axes and centres it, leaving equal
 * bars on the longer side.
 */
#include "platform/ui/canvas.h"

#include <algorithm>

#include "platform/engine/time.h"

namespace ui {

REGISTER_COMPONENT(Canvas);

void Canvas::Reflect(reflect::Builder<Canvas>& b) {
    b.field("sortingOrder", &Canvas::sortingOrder);
}

// The smaller ratio wins so that nothing is cut off: a 1920x1080 screen gives min(1.78, 0.5625) =
// 0.5625, and an origin of (656.25, 0).
float Canvas::ScaleForScreen(int screenW, int screenH) {
    return std::min(static_cast<float>(screenW) / kReferenceWidth,
                    static_cast<float>(screenH) / kReferenceHeight);
}

engine::Vec2 Canvas::OriginForScreen(int screenW, int screenH) {
    float s = ScaleForScreen(screenW, screenH);
    return {(static_cast<float>(screenW) - kReferenceWidth * s) * 0.5f,
            (static_cast<float>(screenH) - kReferenceHeight * s) * 0.5f};
}

engine::Vec2 Canvas::ScreenToCanvas(engine::Vec2 screen) {
    int w = engine::Screen::width, h = engine::Screen::height;
    float s = ScaleForScreen(w, h);
    engine::Vec2 o = OriginForScreen(w, h);
    return {(screen.x - o.x) / s, (screen.y - o.y) / s};
}

}  // namespace ui
