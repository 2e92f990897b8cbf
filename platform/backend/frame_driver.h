// The one frame of the game, whatever drives it. The headless loop, the desktop window and the
// browser all call Frame(); a backend only supplies the frame's length, the input events
// (queued on touches()) and, when it shows the game, where the draw list goes. So what a
// scenario proves headless is what the real game does.
//
// While the phone lies on its side frames run with no time under a card (SetSideways).
//
// A frame, in order: the outside world reports back (HTTP answers, advert and social network
// reports), queued input becomes this frame's touch, the UI takes a touch that lands on one of
// its controls (from where they were drawn last frame), the world runs its frame, audio players
// advance, the touch rests or lifts, typed text nobody took is dropped, the store's troubles
// are shown, and the draw list is built: world and UI when the frame is presented, else the UI
// layout alone (its hit targets).
//
// With RecordRuns on, every run played through the driver is recorded (replay/recorder.h):
// the frame's time and touch as taken here, whatever loop calls it.
#pragma once

#include "platform/engine/world.h"
#include "platform/input/touch_feeder.h"
#include "platform/recording/recorder.h"
#include "platform/render/draw_list.h"
#include "platform/render/sprite_cache.h"
#include "platform/render/texture_atlas.h"
#include "platform/render/world_drawer.h"
#include "platform/ui/canvas_drawer.h"
#include "platform/ui/ui_input.h"

namespace ui {
class TextRenderer;
}

namespace backend {

// Where a presented frame is drawn: a list of width x height pixels, texts through `text`,
// pictures through `cache` (both may be null).
struct Presentation {
    int width = 0, height = 0;
    ui::TextRenderer* text = nullptr;
    render::SpriteCache* cache = nullptr;
    render::TextureAtlas* atlas = nullptr;  // begins a frame of its own when given
};

class FrameDriver {
public:
    explicit FrameDriver(engine::World& world) : world_(world) {}
    ~FrameDriver();
    FrameDriver(const FrameDriver&) = delete;
    FrameDriver& operator=(const FrameDriver&) = delete;

    // Backends queue pointer events and steering here between frames.
    input::TouchFeeder& touches() { return feeder_; }
    // The scenario runner sets the touch model directly, and an ended touch rests where it
    // was lifted (its rule); backends feed touches() and a lifted touch leaves the screen.
    void UseScriptedTouch(bool on) { scriptedTouch_ = on; }
    bool scriptedTouch() const { return scriptedTouch_; }

    // A phone on its side: the game stands still (frames run with no time) under the card
    // that asks to turn it upright, and the world hears a system pause on the way in and on
    // the way out, so a run waits behind its pause panel until the player resumes it.
    void SetSideways(bool sideways);
    bool sideways() const { return sideways_; }

    // A frame's real time as the simulation sees it: whole microseconds (negative and NaN
    // times are none), so that a run can be played again from its frame times exactly.
    static float QuantiseFrameSeconds(float realSeconds);

    // Runs one frame of `realSeconds` (quantised first). Without a presentation only the UI layout
    // is built, at the screen's size, so that touches find the controls as a window would.
    void Frame(float realSeconds, const Presentation* present = nullptr);

    // A recorded frame played again: its time and, in place of the queued input, the touch
    // the recording holds.
    void ReplayFrame(float seconds, const replay::TouchSample& touch,
                     const Presentation* present = nullptr);
    // After a run has been started outside a frame: what the end of the frame that started it
    // would have done (the store's troubles, the UI layout touches find).
    void SettleAfterLoad();

    // Records the runs played from now on (for whoever listens, see replay::Recorder).
    void RecordRuns(bool on);
    const replay::Recorder& recorder() const { return recorder_; }
    replay::Recorder& recorder() { return recorder_; }

    engine::World& world() { return world_; }
    const render::DrawList& list() const { return list_; }
    render::DrawList& list() { return list_; }
    const render::WorldDrawer& worldDrawer() const { return worldDrawer_; }
    const ui::UiInput& uiInput() const { return uiInput_; }
    // Where the UI was drawn last frame: what the player saw and can press.
    const ui::CanvasDrawer& layout() const { return canvasDrawer_; }
    // The height in pixels that layout was made for (it flips touch positions to it).
    int layoutHeight() const { return layoutHeight_; }
    // The last frame's game work: the world's frame and building the draw list (seconds).
    double simSeconds() const { return simSeconds_; }
    double drawListSeconds() const { return drawListSeconds_; }

private:
    void RunFrame(float realSeconds, const Presentation* present,
                  const replay::TouchSample* replayed);
    void BuildDrawList(const Presentation* present);

    engine::World& world_;
    input::TouchFeeder feeder_;
    ui::UiInput uiInput_;
    ui::CanvasDrawer canvasDrawer_;
    render::WorldDrawer worldDrawer_;
    render::DrawList list_;
    replay::Recorder recorder_;
    bool recordRuns_ = false;
    bool scriptedTouch_ = false;
    bool sideways_ = false;
    int layoutHeight_ = 0;
    double simSeconds_ = 0, drawListSeconds_ = 0;
};

}  // namespace backend
