/*
 * Formats the facts into four lines and a footer, measures them all, then draws a translucent box
 * just wide enough with the text on top. The box has to be added before the text, and its width
 * depends on the widest line, so measuring comes first.
 */
#include "platform/backend/sdl/debug_overlay.h"

#include <algorithm>
#include <cstdio>

#include "platform/ui/text_renderer.h"

namespace sdl {

void DrawOverlay(render::DrawList& list, ui::TextRenderer& text, const OverlayFacts& f) {
    char lines[4][160];
    std::snprintf(lines[0], sizeof lines[0], "%.1f fps  frame %.2f ms  work %.3f ms",
                  f.frameMs > 0 ? 1000.0 / f.frameMs : 0.0, f.frameMs, f.workMs);
    std::snprintf(lines[1], sizeof lines[1], "simulation %.3f ms  draw list %.3f ms", f.simMs,
                  f.drawListMs);
    std::snprintf(lines[2], sizeof lines[2], "objects %d (%d shown)  components %d", f.objects,
                  f.shown, f.components);
    std::snprintf(lines[3], sizeof lines[3], "sprites %d  particles %d  triangles %zu  voices %d",
                  f.sprites, f.particles, f.triangles, f.voices);
    // A sixtieth of the height, kept between 11 and 22 pixels: 1080 gives 18, while 1920 would
    // give 32 and is held at 22.
    float px = std::clamp(static_cast<float>(list.height) / 60.f, 11.f, 22.f);
    float lineH = px * 1.35f, pad = px * 0.5f;
    float w = 0;
    for (auto& l : lines) w = std::max(w, text.MeasureLine(l, px, false));
    char footer[96];
    std::snprintf(footer, sizeof footer, "%s, %s", f.driver, f.pacing);
    w = std::max(w, text.MeasureLine(footer, px, false));
    // Five rows: the four lines and the footer.
    float h = lineH * 5 + pad * 2;
    // Replaces the clip that earlier drawing left on the list, which would otherwise apply to the
    // overlay too.
    list.SetClip({});
    list.AddRect(0, 0, w + pad * 2, h, render::Premultiply({0, 0, 0, 0.6f}, false));
    ui::TextStyle st;
    st.pixelSize = px;
    st.align = ui::Align::Left;
    st.color = {0.75f, 1, 0.75f, 1};
    for (int i = 0; i < 4; ++i) {
        float y = pad + lineH * static_cast<float>(i);
        text.Draw(list, lines[i], pad, y, pad + w, y + lineH, st);
    }
    st.color = {0.7f, 0.8f, 1, 1};
    text.Draw(list, footer, pad, pad + lineH * 4, pad + w, pad + lineH * 5, st);
}

}  // namespace sdl
