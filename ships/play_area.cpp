/*
 * Measures up from the canvas's bottom edge in screen pixels, then has the camera turn that height
 * into world space.
 */
#include "ships/play_area.h"

#include "platform/engine/time.h"
#include "platform/render/camera.h"
#include "platform/ui/canvas.h"

float PlayAreaTop(const render::Camera& camera, float hudBand) {
    const int w = engine::Screen::width, h = engine::Screen::height;
    const float scale = ui::Canvas::ScaleForScreen(w, h);
    // With scale 0.5, origin 0 and band 120, y is (1920 - 120) * 0.5 = 900.
    const float originY = ui::Canvas::OriginForScreen(w, h).y;
    // Screen pixels (origin bottom-left) of the band's lower edge.
    const float y = originY + (ui::Canvas::kReferenceHeight - hudBand) * scale;
    return camera.ScreenToWorldPoint({0, y, 0}).y;
}
