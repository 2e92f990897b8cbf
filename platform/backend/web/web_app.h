// The browser front end: the canvas, its renderer, the page's input events and sound around
// the one frame driver of the game. The page (page/index.html) shows "Tap to play" over the
// first frame; the tap starts the game and unlocks sound. Typed text comes from the page's key
// events; the page has no text field, so a phone shows no keyboard of its own: the game's
// on-screen keyboard is the one a finger uses.
#pragma once

#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "platform/backend/frame_driver.h"
#include "platform/backend/web/gl_renderer.h"
#include "platform/backend/web/web_runs.h"
#include "platform/backend/web/web_store.h"
#include "platform/engine/world.h"
#include "platform/render/drawing_ratio.h"
#include "platform/render/sprite_cache.h"
#include "platform/render/texture_atlas.h"
#include "platform/ui/text_renderer.h"

namespace web {

// Frame figures of the page's own measurements (see page/index.html, Module.game.stats).
struct FrameFigures {
    int frames = 0;
    double frameSeconds = 0;  // sums since the last reset
    double workSeconds = 0;   // the game's frame, building the draw list, drawing it
    double simSeconds = 0;
    double drawListSeconds = 0;
    double renderSeconds = 0;
};

class App {
public:
    App() = default;
    ~App();
    App(const App&) = delete;
    App& operator=(const App&) = delete;

    // The store, the canvas, the world in its first scene; false (and why, on the console)
    // when the game cannot run in this browser.
    bool Init(const std::string& startScene);
    // One animation frame of the page.
    void Step();
    // The player's first tap: the game runs from here on, with sound.
    void Start();

    engine::World& world() { return *world_; }
    FrameFigures& figures() { return figures_; }
    // Device pixels per CSS pixel the canvas is drawn at now.
    double drawingRatio() const { return canvasRatio_; }
    // Where the UI was drawn last frame (drawing-buffer pixels, y down), and CSS pixels per
    // drawing-buffer pixel.
    const ui::CanvasDrawer& layout() const { return driver_->layout(); }
    double cssPerPixel() const { return cssW_ / canvasW_; }

    // Input from the page (positions in CSS pixels of the canvas).
    void PointerDown(long id, double x, double y);
    void PointerMove(long id, double x, double y);
    void PointerUp(long id, double x, double y, bool canceled);
    void Key(const std::string& code, bool down);
    // A key pressed while the game takes text (`key`: the browser's key value, "a", "Enter"):
    // characters, Backspace, Enter and Escape go to the text input. True when it took the key.
    bool TypeKey(std::string_view key, bool repeat);
    // A hidden page may be closed without notice: the run under way is kept as it stands.
    void PageHidden(bool hidden);
    // The page goes away (pagehide): the same.
    void PageLeaving();
    // The page's safe-area margins (CSS pixels): what a notch or rounded corners hide.
    void SetSafeArea(double left, double top, double right, double bottom);
    void PageFocused(bool focused);

private:
    void UpdateCanvasSize();
    // The safe area and whether a phone lies on its side, from the page.
    void ReadPageShape();
    // One frame's time and the game's own work in it (seconds) for the drawing ratio.
    void AdaptDrawingRatio(double frameSeconds, double workSeconds);
    // A canvas point (CSS pixels) to the touch model's pixels (origin bottom-left); false
    // outside the canvas unless `mayBeOutside` (a drag under way).
    bool ToTouch(double cssX, double cssY, engine::Vec2& p, bool mayBeOutside) const;
    engine::Vec2 SteeringDirection() const;
    void Draw();

    std::unique_ptr<WebStore> store_;
    std::unique_ptr<WebRuns> runs_;  // the recorded runs, in IndexedDB beside the store
    std::unique_ptr<engine::World> world_;
    std::unique_ptr<backend::FrameDriver> driver_;
    render::TextureAtlas atlas_;
    render::SpriteCache cache_{atlas_};
    ui::TextRenderer text_{atlas_};
    GlRenderer renderer_;
    render::DrawingRatio drawingRatio_;  // lowered where the frame rate needs it
    double deviceRatio_ = 0;             // the device's own, as last seen
    double canvasRatio_ = 1;             // the ratio the canvas is drawn at now
    int touchFreeFrames_ = 0;            // frames since a finger was last down
    Viewport viewport_;
    int canvasW_ = 0, canvasH_ = 0;  // drawing-buffer pixels
    double cssW_ = 1, cssH_ = 1;     // the canvas's size on the page
    double lastMs_ = 0;
    double startMs_ = 0;  // the tap on "Tap to play"
    bool started_ = false;
    bool drewFirstFrame_ = false;
    bool hidden_ = false;
    long pointer_ = 0;  // the finger (or the mouse, -1) that drives the touch
    bool pointerDown_ = false;
    std::set<std::string> keys_;
    FrameFigures figures_;
};

// The app of the page (null before main() made it).
App* RunningApp();

}  // namespace web
