/*
 * Lays out and paints the replay controls afresh on each Draw, and turns a press into a call on
 * the view. Draw sizes everything from the bar's height and notes in places_ the rectangle of what
 * can be pressed. At searches those rectangles, so a press is judged by the last Draw, and before
 * the first one it finds nothing. Press then acts on the view, whose new state shows at the next
 * Draw.
 */
#include "platform/replay_view/replay_controls.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/replay_view/replay_view.h"
#include "platform/ui/text_renderer.h"

namespace replay_view {

namespace {

using render::Premultiply;

// Straight alpha: Rect and PlayGlyph premultiply as they draw.
const engine::Color kBar{0.02f, 0.03f, 0.07f, 1}, kFace{1, 1, 1, 0.16f},
    kChosen{0.45f, 0.75f, 1, 0.95f}, kExit{0.86f, 0.3f, 0.3f, 0.95f}, kTrack{1, 1, 1, 0.22f},
    kCard{0.05f, 0.07f, 0.16f, 0.94f}, kWarning{0.62f, 0.1f, 0.1f, 0.9f}, kInk{1, 1, 1, 1},
    kDarkInk{0.04f, 0.06f, 0.14f, 1};

void Rect(render::DrawList& list, float x0, float y0, float x1, float y1, engine::Color c) {
    list.AddRect(x0, y0, x1, y1, Premultiply(c, false));
}

// Without a text renderer the lettering is left out, while Draw still paints its boxes and notes
// their places.
void Label(render::DrawList& list, ui::TextRenderer* text, const char* line, float x0, float y0,
           float x1, float y1, float px, engine::Color color, ui::Align align = ui::Align::Center,
           bool bold = true) {
    if (!text) return;
    ui::TextStyle st;
    st.pixelSize = px;
    st.align = align;
    st.bold = bold;
    st.color = color;
    text->Draw(list, line, x0, y0, x1, y1, st);
}

// Both glyphs take the corner and side of a square button and share one signature, which lets Draw
// choose between them in a single call. With s = 50 the bars span 15 to 22 and 28 to 35, even
// about the middle.
void PauseGlyph(render::DrawList& list, float x0, float y0, float s, engine::Color c) {
    Rect(list, x0 + s * 0.3f, y0 + s * 0.27f, x0 + s * 0.44f, y0 + s * 0.73f, c);
    Rect(list, x0 + s * 0.56f, y0 + s * 0.27f, x0 + s * 0.7f, y0 + s * 0.73f, c);
}

void PlayGlyph(render::DrawList& list, float x0, float y0, float s, engine::Color c) {
    const render::Rgba8 ink = Premultiply(c, false);
    uint32_t a = list.AddVertex(x0 + s * 0.36f, y0 + s * 0.25f, ink);
    uint32_t b = list.AddVertex(x0 + s * 0.36f, y0 + s * 0.75f, ink);
    uint32_t d = list.AddVertex(x0 + s * 0.74f, y0 + s * 0.5f, ink);
    list.AddTriangle(a, b, d);
}

}  // namespace

// Part seconds are cut off, not rounded: 65.9 gives "1:05". A negative time gives "0:00", and
// minutes run on past 59, since there is no hours field.
std::string ReplayControls::Clock(double seconds) {
    const long whole = std::lround(std::max(0.0, std::floor(seconds)));
    char text[32];
    std::snprintf(text, sizeof text, "%ld:%02ld", whole / 60, whole % 60);
    return text;
}

// A tenth of the height within 64 to 200 pixels: 480 gives 64, 1080 gives 108, 2400 gives 200.
// Draw uses the same figure, so a picture laid out with it ends where the bar starts.
float ReplayControls::BarHeight(int outputHeight) {
    return std::clamp(static_cast<float>(outputHeight) * 0.1f, 64.f, 200.f);
}

void ReplayControls::Draw(render::DrawList& list, ui::TextRenderer* text, const ReplayView& view,
                          const std::string& exit, const std::string& exitAtEnd) {
    places_.clear();
    list.SetClip({});
    const float w = static_cast<float>(list.width), h = static_cast<float>(list.height);
    // In an output 1000 high the bar is 100 and pad 12; the track runs from 912 to 921 and the
    // buttons from 933 to 988, so s is 55.
    const float barH = BarHeight(list.height), pad = barH * 0.12f;
    const float top = h - barH;
    Rect(list, 0, top, w, h, kBar);

    // The progress bar along the top of the bar.
    const float trackH = std::max(4.f, barH * 0.09f);
    const float ty = top + pad;
    Rect(list, pad, ty, w - pad, ty + trackH, kTrack);
    // Progress counts frames while the clock below counts recorded seconds, so with uneven frames
    // the two need not move in step.
    const float done = static_cast<float>(std::clamp(view.progress(), 0.0, 1.0));
    Rect(list, pad, ty, pad + (w - 2 * pad) * done, ty + trackH, kChosen);

    // The row of buttons under it.
    const float y0 = ty + trackH + pad, y1 = h - pad, s = y1 - y0;
    const float px = s * 0.4f;
    float x = pad;
    // The play triangle stands whenever no frames run, at the end of the run as well as in a
    // pause.
    Rect(list, x, y0, x + s, y1, kFace);
    (view.paused() || view.ended() ? PlayGlyph : PauseGlyph)(list, x, y0, s, kInk);
    places_.push_back({Control::Pause, x, y0, x + s, y1});
    x += s + pad;
    // Paired by index with ReplayView::kSpeeds, whose length drives the loop: a speed added there
    // needs its control here and a case in Press.
    const Control speeds[] = {Control::Speed1, Control::Speed2, Control::Speed4};
    for (size_t i = 0; i < std::size(ReplayView::kSpeeds); ++i) {
        const int speed = ReplayView::kSpeeds[i];
        const bool chosen = speed == view.speed();
        const float bw = s * 1.1f;
        Rect(list, x, y0, x + bw, y1, chosen ? kChosen : kFace);
        const std::string caption = std::to_string(speed) + "x";
        Label(list, text, caption.c_str(), x, y0, x + bw, y1, px, chosen ? kDarkInk : kInk);
        places_.push_back({speeds[i], x, y0, x + bw, y1});
        x += bw + pad * 0.5f;
    }
    // At least two buttons wide, more when the caption needs it. ex0 is then measured back from
    // the right edge, and the clock gets what lies between it and the speeds.
    const float exitW = std::max(s * 2.f, text ? text->MeasureLine(exit, px, true) + 2 * pad : 0);
    const float ex0 = w - pad - exitW;
    Rect(list, ex0, y0, w - pad, y1, kExit);
    Label(list, text, exit.c_str(), ex0, y0, w - pad, y1, px, kInk);
    places_.push_back({Control::Leave, ex0, y0, w - pad, y1});
    const std::string clock = Clock(view.playedSeconds()) + " / " + Clock(view.totalSeconds());
    Label(list, text, clock.c_str(), x + pad * 0.5f, y0, ex0 - pad, y1, px * 0.9f, kInk,
          ui::Align::Center, false);

    if (!view.matching()) {
        const float bh = barH * 0.95f;
        Rect(list, 0, 0, w, bh, kWarning);
        Label(list, text, kDiffersText, pad, pad * 0.5f, w - pad, bh * 0.55f, px, kInk);
        Label(list, text, kDiffersLine, pad, bh * 0.5f, w - pad, bh - pad * 0.5f, px * 0.8f, kInk,
              ui::Align::Center, false);
    }

    if (view.ended()) {
        const float cw = std::min(w * 0.84f, barH * 6.f), ch = barH * 2.4f;
        const float cx0 = (w - cw) / 2, cy0 = (h - ch) / 2;
        Rect(list, cx0, cy0, cx0 + cw, cy0 + ch, kCard);
        Label(list, text, kEndedText, cx0 + pad, cy0 + pad * 0.5f, cx0 + cw - pad, cy0 + ch * 0.3f,
              px * 1.35f, kInk);
        const replay::Summary& run = view.summary();
        const std::string figures = "SCORE " + std::to_string(run.score) + "   " +
                                    std::to_string(run.stars) + " STARS   " +
                                    std::to_string(run.gems) + " GEMS";
        Label(list, text, figures.c_str(), cx0 + pad, cy0 + ch * 0.28f, cx0 + cw - pad,
              cy0 + ch * 0.48f, px * 0.9f, kInk, ui::Align::Center, false);
        // The caption's width with room at both sides, at least one and a half times the bar's
        // button, but cut to what fits inside the card.
        const float endW = text ? text->MeasureLine(exitAtEnd, px * 1.1f, true) + 4 * pad : s * 4;
        const float bw = std::min(cw - 2 * pad, std::max(exitW * 1.5f, endW));
        const float bx0 = (w - bw) / 2, by0 = cy0 + ch * 0.52f, by1 = by0 + s * 1.15f;
        Rect(list, bx0, by0, bx0 + bw, by1, kExit);
        Label(list, text, exitAtEnd.c_str(), bx0, by0, bx0 + bw, by1, px * 1.1f, kInk);
        // A second place for Leave: the one in the bar stays pressable too.
        places_.push_back({Control::Leave, bx0, by0, bx0 + bw, by1});
    }
}

// Left and top edges belong to a place, right and bottom ones do not, so two places that touch
// never both claim a pixel.
Control ReplayControls::At(float x, float y) const {
    // The last drawn lies on top.
    for (auto it = places_.rbegin(); it != places_.rend(); ++it)
        if (x >= it->x0 && x < it->x1 && y >= it->y0 && y < it->y1) return it->control;
    return Control::None;
}

// None does nothing, so the result of At can be passed in unchecked. Leave merely raises the
// view's leaving() flag; closing the view is up to whoever reads it.
void ReplayControls::Press(Control control, ReplayView& view) {
    switch (control) {
        case Control::Pause:
            view.TogglePause();
            break;
        case Control::Speed1:
            view.SetSpeed(1);
            break;
        case Control::Speed2:
            view.SetSpeed(2);
            break;
        case Control::Speed4:
            view.SetSpeed(4);
            break;
        case Control::Leave:
            view.Leave();
            break;
        case Control::None:
            break;
    }
}

}  // namespace replay_view
