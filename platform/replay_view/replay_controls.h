// The replay view's controls, drawn over the replayed picture in the window's own pixels: a
// bar along the bottom with pause/play, 1x 2x 4x, the progress bar with the time watched and
// the run's length, and EXIT; a card at the end of the run with the way out; a plain warning
// at the top when the replay no longer matches its recording. Where a press lands is found
// from the places drawn last.
#pragma once

#include <string>
#include <vector>

#include "platform/render/draw_list.h"

namespace ui {
class TextRenderer;
}

namespace replay_view {

class ReplayView;

enum class Control { None, Pause, Speed1, Speed2, Speed4, Leave };

inline constexpr const char* kEndedText = "END OF THE RUN";
inline constexpr const char* kDiffersText = "THIS REPLAY NO LONGER MATCHES THE RUN";
inline constexpr const char* kDiffersLine = "This build of the game plays it differently.";

class ReplayControls {
public:
    // Draws the controls for `view` over a picture of list.width x list.height pixels; `exit` is
    // the way out's caption (EXIT, or BACK TO MENU from the menu).
    void Draw(render::DrawList& list, ui::TextRenderer* text, const ReplayView& view,
              const std::string& exit);
    // The control drawn at pixel (x, y) (origin top-left, y down), as last drawn.
    Control At(float x, float y) const;

    struct Place {
        Control control;
        float x0, y0, x1, y1;
    };
    const std::vector<Place>& places() const { return places_; }

    // Carries out a press of `control` on `view`.
    static void Press(Control control, ReplayView& view);
    // "1:05" for 65 seconds.
    static std::string Clock(double seconds);

private:
    std::vector<Place> places_;
};

}  // namespace replay_view
