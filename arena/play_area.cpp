#include "arena/play_area.h"

#include "platform/engine/time.h"
#include "platform/render/camera.h"
#include "platform/ui/canvas.h"

float PlayAreaTop(const render::Camera& camera, float hudBand) {
    const float scale = ui::Canvas::ScaleForScreen(engine::Screen::width, engine::Screen::height);
    const ui::Rect safe = ui::Canvas::SafeRect();
    // Screen pixels (origin bottom-left) of the band's lower edge: the band hangs from the top
    // of the safe area, as the display does.
    const float y = (safe.y + safe.h - hudBand) * scale;
    return camera.ScreenToWorldPoint({0, y, 0}).y;
}
