// The F3 overlay: frame time, the game's own work, and what is on screen, in the top-left
// corner over everything else.
#pragma once

#include "platform/render/draw_list.h"

namespace ui {
class TextRenderer;
}

namespace sdl {

struct OverlayFacts {
    double frameMs = 0, workMs = 0, simMs = 0, drawListMs = 0;
    int objects = 0, shown = 0, components = 0;
    int sprites = 0, particles = 0, canvases = 0;
    size_t triangles = 0;
    int voices = 0;
    const char* driver = "";
    const char* pacing = "";
};

void DrawOverlay(render::DrawList& list, ui::TextRenderer& text, const OverlayFacts& f);

}  // namespace sdl
