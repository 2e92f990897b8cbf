// The root of a UI tree: everything under it is laid out on the 1080x1920 reference canvas,
// scaled to fit the screen. Canvases draw over the world in `sortingOrder`.
#pragma once

#include "platform/engine/component.h"

namespace ui {

class Canvas : public engine::Component {
    COMPONENT(Canvas)
public:
    static void Reflect(reflect::Builder<Canvas>& b);
    static constexpr float kReferenceWidth = 1080;
    static constexpr float kReferenceHeight = 1920;
    int sortingOrder = 0;

    // Screen pixels per canvas unit and the canvas origin on the screen (letterboxed fit).
    static float ScaleForScreen(int screenW, int screenH);
    static engine::Vec2 OriginForScreen(int screenW, int screenH);
    // A screen pixel (origin bottom-left) to canvas units.
    static engine::Vec2 ScreenToCanvas(engine::Vec2 screen);
};

}  // namespace ui
