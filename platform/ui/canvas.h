// The root of a UI tree. Everything under it is laid out on a canvas of at least 1080x1920
// reference units: the reference canvas is scaled to fit the screen and the canvas then grows
// along the side the screen has to spare, so it covers the whole screen (a tall phone gets a
// taller canvas, a tablet a wider one). A canvas's own children are laid out in its safe area
// (the screen less its notches); what is anchored to an edge follows that edge. Canvases draw
// over the world in `sortingOrder`.
#pragma once

#include "platform/engine/component.h"
#include "platform/ui/rect_transform.h"

namespace ui {

class Canvas : public engine::Component {
    COMPONENT(Canvas)
public:
    static void Reflect(reflect::Builder<Canvas>& b);
    static constexpr float kReferenceWidth = 1080;
    static constexpr float kReferenceHeight = 1920;
    int sortingOrder = 0;

    // Screen pixels per canvas unit.
    static float ScaleForScreen(int screenW, int screenH);
    // The canvas's size in units on a screen of that many pixels.
    static engine::Vec2 SizeForScreen(int screenW, int screenH);
    // The whole canvas, and its safe area, on the current screen (engine::Screen).
    static Rect FullRect();
    static Rect SafeRect();
    // A screen pixel (origin bottom-left) to canvas units.
    static engine::Vec2 ScreenToCanvas(engine::Vec2 screen);
};

}  // namespace ui
