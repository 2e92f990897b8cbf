#include "platform/backend/web/web_app.h"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>

#include "platform/audio/audio_clip.h"
#include "platform/backend/pause_key.h"
#include "platform/backend/poll_services.h"
#include "platform/backend/web/js_bridge.h"
#include "platform/engine/time.h"
#include "platform/input/text_input.h"
#include "platform/physics/physics2d.h"
#include "platform/prefs/current.h"

namespace web {

namespace {

constexpr const char* kCanvas = "#canvas";
// A touch screen whose short side is under this many CSS pixels is a phone: on its side it asks
// to be turned upright.
constexpr double kPhoneShortSide = 600;
// A finger that comes down this soon after "Tap to play" is the second tap of a double tap on
// the prompt: it would land on the menu's button under the prompt's words (PLAY).
constexpr double kStartTapMs = 400;

double Seconds(std::chrono::steady_clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

}  // namespace

App::~App() {
    // The world goes before the store it writes to, and before the runs that keep the run it
    // may end.
    if (world_) world_->UnloadScene();
    driver_.reset();
    runs_.reset();
    if (engine::World::current == world_.get()) engine::World::current = nullptr;
    world_.reset();
    if (store_) prefs::SetCurrent(nullptr);
}

bool App::Init(const std::string& startScene) {
    std::string error;
    if (!text_.Load({"/fonts/DejaVuSans.ttf", "/fonts/DejaVuSans-Bold.ttf"}, &error)) {
        std::fprintf(stderr, "spaceshooter: the fonts did not load: %s\n", error.c_str());
        return false;
    }
    if (!renderer_.Create(kCanvas, &error)) {
        std::fprintf(stderr, "spaceshooter: %s\n", error.c_str());
        return false;
    }
    store_ = std::make_unique<WebStore>();
    prefs::SetCurrent(store_.get());
    runs_ = std::make_unique<WebRuns>();

    UpdateCanvasSize();
    world_ = std::make_unique<engine::World>();
    engine::World::current = world_.get();
    world_->physics = std::make_unique<physics::Physics2D>(*world_);
    driver_ = std::make_unique<backend::FrameDriver>(*world_);
    driver_->RecordRuns(true);
    if (!world_->LoadSceneNow(startScene)) {
        std::fprintf(stderr, "spaceshooter: there is no scene named '%s'\n", startScene.c_str());
        return false;
    }
    return true;
}

void App::UpdateCanvasSize() {
    double cssW = 0, cssH = 0;
    emscripten_get_element_css_size(kCanvas, &cssW, &cssH);
    const double device = emscripten_get_device_pixel_ratio();
    drawingRatio_.SetDeviceRatio(device);
    // A lowered (or raised) drawing ratio waits until no finger is on the screen, nor was in
    // the last frame (a touch's positions are in the canvas's pixels of the moment); a new
    // device's ratio applies at once.
    if (device != deviceRatio_ ||
        (driver_ && touchFreeFrames_ >= 2 && !driver_->touches().steering())) {
        deviceRatio_ = device;
        canvasRatio_ = drawingRatio_.ratio();
    }
    const double ratio = canvasRatio_;
    const int w = std::max(1, static_cast<int>(std::lround(cssW * ratio)));
    const int h = std::max(1, static_cast<int>(std::lround(cssH * ratio)));
    cssW_ = std::max(1.0, cssW);
    cssH_ = std::max(1.0, cssH);
    // What the device's screen has, whatever the drawing ratio: the tablet checks look at it.
    engine::Screen::deviceWidth = std::max(1, static_cast<int>(std::lround(cssW * device)));
    engine::Screen::deviceHeight = std::max(1, static_cast<int>(std::lround(cssH * device)));
    if (w == canvasW_ && h == canvasH_) return;
    canvasW_ = w;
    canvasH_ = h;
    emscripten_set_canvas_element_size(kCanvas, w, h);
    // The game fills the canvas, whatever the phone's shape.
    viewport_ = {0, 0, w, h};
    engine::Screen::width = w;
    engine::Screen::height = h;
}

void App::ReadPageShape() {
    double facts[5] = {0, 0, 0, 0, 0};
    web_page_shape(facts);
    SetSafeArea(facts[0], facts[1], facts[2], facts[3]);
    const bool touchScreen = facts[4] != 0;
    driver_->SetSideways(touchScreen && cssW_ > cssH_ && std::min(cssW_, cssH_) < kPhoneShortSide);
    if (driver_->sideways() && pointerDown_) PointerUp(pointer_, 0, 0, true);
}

void App::SetSafeArea(double left, double top, double right, double bottom) {
    const double ratio = canvasW_ / cssW_;  // the page's margins are CSS pixels
    engine::Screen::safeLeft = static_cast<float>(std::max(0.0, left) * ratio);
    engine::Screen::safeTop = static_cast<float>(std::max(0.0, top) * ratio);
    engine::Screen::safeRight = static_cast<float>(std::max(0.0, right) * ratio);
    engine::Screen::safeBottom = static_cast<float>(std::max(0.0, bottom) * ratio);
}

bool App::ToTouch(double cssX, double cssY, engine::Vec2& p, bool mayBeOutside) const {
    // CSS pixels to drawing-buffer pixels.
    const float x = static_cast<float>(cssX * canvasW_ / cssW_);
    const float y = static_cast<float>(cssY * canvasH_ / cssH_);
    const float w = static_cast<float>(viewport_.w), h = static_cast<float>(viewport_.h);
    const bool inside = x >= 0 && y >= 0 && x < w && y < h;
    if (!inside && !mayBeOutside) return false;
    // A finger that goes on past the edge keeps steering: its position is not held at the edge.
    p = {x, h - 1 - y};  // origin bottom-left
    return true;
}

// The first finger (or the mouse) drives the touch; others are ignored until it lifts, as on
// the desktop.
void App::PointerDown(long id, double x, double y) {
    if (!started_ || pointerDown_ || driver_->sideways() ||
        emscripten_get_now() - startMs_ < kStartTapMs)
        return;
    engine::Vec2 p;
    if (!ToTouch(x, y, p, false)) return;
    pointerDown_ = true;
    touchFreeFrames_ = 0;
    pointer_ = id;
    driver_->touches().Press(p);
}

void App::PointerMove(long id, double x, double y) {
    engine::Vec2 p;
    if (pointerDown_ && id == pointer_ && ToTouch(x, y, p, true)) driver_->touches().Move(p);
}

void App::PointerUp(long id, double x, double y, bool canceled) {
    if (!pointerDown_ || id != pointer_) return;
    pointerDown_ = false;
    if (canceled) {
        driver_->touches().Cancel();
        return;
    }
    engine::Vec2 p;
    ToTouch(x, y, p, true);
    driver_->touches().Release(p);
}

void App::Key(const std::string& code, bool down) {
    if (!down) {
        keys_.erase(code);
        return;
    }
    if (!keys_.insert(code).second) return;  // held: the browser repeats it
    if (!started_) return;
    if (code == "Escape") backend::PressBackKey(*driver_);
    if (code == "KeyP") backend::TogglePause(*world_);
}

namespace {

// True when `utf8` is one whole character (a key value such as "a" or "é", not "Shift").
bool IsOneCharacter(std::string_view utf8) {
    if (utf8.empty()) return false;
    const auto lead = static_cast<unsigned char>(utf8[0]);
    const size_t length = lead < 0x80    ? 1
                          : lead >= 0xF0 ? 4
                          : lead >= 0xE0 ? 3
                          : lead >= 0xC0 ? 2
                                         : 0;
    return length == utf8.size();
}

}  // namespace

// As the desktop's SDL_TEXTINPUT and editing keys: Backspace repeats while held, Enter and
// Escape count once.
bool App::TypeKey(std::string_view key, bool repeat) {
    if (key == "Backspace") {
        input::TextInput::Backspace();
    } else if (key == "Enter") {
        if (!repeat) input::TextInput::Enter();
    } else if (key == "Escape") {
        if (!repeat) input::TextInput::Escape();
    } else if (IsOneCharacter(key)) {
        input::TextInput::Type(key);  // the field keeps out what is no text
    } else {
        return false;
    }
    return true;
}

engine::Vec2 App::SteeringDirection() const {
    auto held = [&](const char* a, const char* b) { return keys_.count(a) || keys_.count(b); };
    engine::Vec2 d;
    if (held("ArrowLeft", "KeyA")) d.x -= 1;
    if (held("ArrowRight", "KeyD")) d.x += 1;
    if (held("ArrowUp", "KeyW")) d.y += 1;
    if (held("ArrowDown", "KeyS")) d.y -= 1;
    float len = d.Length();
    return len > 1 ? d * (1 / len) : d;
}

// A hidden page is the browser's way of sending the game to the background.
void App::PageHidden(bool hidden) {
    if (hidden == hidden_) return;
    hidden_ = hidden;
    if (hidden) {
        if (pointerDown_) PointerUp(pointer_, 0, 0, true);
        keys_.clear();
        web_audio_suspend();
        world_->NotifyPause(true);
        runs_->KeepRunSoFar();
        return;
    }
    // A phone reports the focus before the return from the background; in that order the
    // run comes back paused, with its panel.
    if (!engine::Application::isFocused) {
        engine::Application::isFocused = true;
        world_->NotifyFocus(true);
    }
    if (started_) web_audio_resume();
    world_->NotifyPause(false);
    lastMs_ = emscripten_get_now();  // the time away is not game time
}

void App::PageLeaving() {
    if (runs_) runs_->KeepRunSoFar();
}

void App::PageFocused(bool focused) {
    if (engine::Application::isFocused == focused) return;
    engine::Application::isFocused = focused;
    world_->NotifyFocus(focused);
    if (!focused) {
        if (pointerDown_) PointerUp(pointer_, 0, 0, true);
        keys_.clear();
    }
}

void App::Start() {
    if (started_) return;
    started_ = true;
    web_show_start_prompt(0);
    // Inside the tap: the one moment a browser lets a page start its sound.
    web_audio_resume();
    lastMs_ = startMs_ = emscripten_get_now();
}

void App::Draw() {
    const auto start = std::chrono::steady_clock::now();
    renderer_.Draw(driver_->list(), atlas_, canvasW_, canvasH_, viewport_);
    figures_.renderSeconds += Seconds(std::chrono::steady_clock::now() - start);
}

// The canvas takes the new ratio at the next frame's size check.
void App::AdaptDrawingRatio(double frameSeconds, double workSeconds) {
    if (!drawingRatio_.Add(frameSeconds * 1000, workSeconds * 1000)) return;
    std::printf(
        "spaceshooter: drawing at %.2f device pixels per CSS pixel (of %.2f) to keep up 60 "
        "frames a second\n",
        drawingRatio_.ratio(), emscripten_get_device_pixel_ratio());
}

void App::Step() {
    UpdateCanvasSize();
    ReadPageShape();
    backend::Presentation present;
    present.width = viewport_.w;
    present.height = viewport_.h;
    present.text = &text_;
    present.cache = &cache_;
    present.atlas = &atlas_;

    if (!started_) {
        backend::PollServices();  // answers still come in while the game waits for the tap
        // The scene's first frame stands behind "Tap to play" (redrawn as the page resizes).
        if (!drewFirstFrame_ || driver_->list().width != viewport_.w ||
            driver_->list().height != viewport_.h) {
            driver_->Frame(0, &present);
            Draw();
            if (!drewFirstFrame_) web_report_first_frame(emscripten_get_now());
            drewFirstFrame_ = true;
        }
        return;
    }
    const double now = emscripten_get_now();
    const double real = std::max(0.0, (now - lastMs_) / 1000.0);
    lastMs_ = now;
    // The game takes no more of a frame than its cap: a page that stalls longer (a busy phone)
    // hands it the cap, as the game would take it, so the run's recording holds no frame the
    // board refuses as over the cap.
    const auto frame = static_cast<float>(std::min<double>(real, engine::Time::kMaxFrameTime));

    if (!input::TextInput::wanted())  // the letters type meanwhile
        driver_->touches().Steer(SteeringDirection(), frame, viewport_.w, viewport_.h);
    const double renderBefore = figures_.renderSeconds;
    driver_->Frame(frame, &present);
    Draw();
    AdaptDrawingRatio(real, driver_->simSeconds() + driver_->drawListSeconds() +
                                figures_.renderSeconds - renderBefore);
    touchFreeFrames_ = pointerDown_ ? 0 : touchFreeFrames_ + 1;
    figures_.frames += 1;
    figures_.frameSeconds += real;
    figures_.simSeconds += driver_->simSeconds();
    figures_.drawListSeconds += driver_->drawListSeconds();
    figures_.workSeconds = figures_.simSeconds + figures_.drawListSeconds + figures_.renderSeconds;
}

}  // namespace web
