// The replay view's controls, in the window's own pixels: a bar along the bottom, below the
// replayed picture, with pause/play, 1x 2x 4x, the progress bar with the time watched and the
// run's length, and the way out; a card over the picture at the end of the run with the way
// out again; a plain warning at the top when the replay no longer matches its recording.
// Where a press lands is found from the places drawn last.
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
inline constexpr const char* kDiffersText = "THIS REPLAY NO LONGER MATCHES";
inline constexpr const char* kDiffersLine = "What follows is not how the run was played.";

class ReplayControls {
public:
    // The height of the bar in an output `outputHeight` pixels high: the picture goes above it.
    static float BarHeight(int outputHeight);

    // Draws the controls for `view` into an output of list.width x list.height pixels; the
    // way out is captioned `exit` in the bar and `exitAtEnd` on the end's card.
    void Draw(render::DrawList& list, ui::TextRenderer* text, const ReplayView& view,
              const std::string& exit, const std::string& exitAtEnd);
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
