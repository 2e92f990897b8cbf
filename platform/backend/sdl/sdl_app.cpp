#include "platform/backend/sdl/sdl_app.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "platform/audio/mixer.h"
#include "platform/backend/frame_driver.h"
#include "platform/backend/headless/headless_loop.h"
#include "platform/backend/lifecycle.h"
#include "platform/backend/pause_key.h"
#include "platform/backend/sdl/debug_overlay.h"
#include "platform/backend/sdl/frame_stats.h"
#include "platform/backend/sdl/png_file.h"
#include "platform/backend/sdl/sdl_audio.h"
#include "platform/backend/sdl/sdl_renderer.h"
#include "platform/backend/stop_signals.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/time.h"
#include "platform/engine/world.h"
#include "platform/input/text_input.h"
#include "platform/physics/physics2d.h"
#include "platform/prefs/current.h"
#include "platform/prefs/sqlite_store.h"
#include "platform/prefs/store_path.h"
#include "platform/recording/recorder.h"
#include "platform/render/portrait_fit.h"
#include "platform/render/sprite_cache.h"
#include "platform/render/texture_atlas.h"
#include "platform/replay_view/replay_controls.h"
#include "platform/replay_view/replay_view.h"
#include "platform/runs/folder_shelf.h"
#include "platform/runs/run_library.h"
#include "platform/runs/watch.h"
#include "platform/runs/watch_recording.h"
#include "platform/ui/text_renderer.h"

namespace sdl {

namespace {

using Clock = std::chrono::steady_clock;

// When the program was loaded: the first frame is measured from here.
const Clock::time_point kProgramStart = Clock::now();

double Seconds(Clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

std::string ChooseStartScene(const AppOptions& o) {
    if (!o.startScene.empty()) return o.startScene;
    if (engine::World::FindScene("MainMenu")) return "MainMenu";
    return "SampleScene";
}

// Keeps frames on a steady beat when nothing else does (no vsync, or a vsync that returns at
// once, as under a virtual display): sleeps to the next deadline of a fixed period.
class Pacer {
public:
    void SetPeriod(double seconds) {
        if (std::fabs(seconds - period_) > 1e-6) {
            period_ = seconds;
            next_ = Clock::now();
        }
    }
    double period() const { return period_; }
    void Wait() {
        auto step =
            std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(period_));
        next_ += step;
        auto now = Clock::now();
        if (now > next_ + step) next_ = now;  // fell behind: do not try to catch up
        std::this_thread::sleep_until(next_);
    }

private:
    double period_ = 1.0 / 60;
    Clock::time_point next_ = Clock::now();
};

// The frame time handed to the game: on a steady beat it is exactly the beat (smooth motion),
// with the small differences from real time fed back slowly so nothing drifts.
class FrameClock {
public:
    float Next(double real, double beat, bool paced) {
        if (!paced || beat <= 0 || std::fabs(real - beat) > beat * 0.25) {
            drift_ = 0;
            return static_cast<float>(real);
        }
        drift_ += real - beat;
        double correction = drift_ * 0.1;
        drift_ -= correction;
        return static_cast<float>(beat + correction);
    }

private:
    double drift_ = 0;
};

struct Window {
    SDL_Window* window = nullptr;
    ~Window() {
        if (window) SDL_DestroyWindow(window);
    }
};

void ChooseWindowSize(int requestedHeight, int& w, int& h) {
    SDL_Rect usable{0, 0, 1280, 720};
    SDL_GetDisplayUsableBounds(0, &usable);
    h = requestedHeight > 0 ? requestedHeight : static_cast<int>(usable.h * 0.9);
    w = h * 9 / 16;
    if (requestedHeight <= 0 && w > usable.w * 0.9) {
        w = static_cast<int>(usable.w * 0.9);
        h = w * 16 / 9;
    }
    w = std::max(w, 180);
    h = std::max(h, 320);
}

// Mesa's software rasteriser (llvmpipe) starts one thread per processor. For a window of a
// phone's size waking them costs more than it saves: it then draws on the calling thread.
// Only read by that driver, and only when the player has not set it.
void UseFewRasterThreads(SDL_Window* window) {
    if (std::getenv("LP_NUM_THREADS")) return;
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window, &w, &h);
    if (w <= 0 || h <= 0) SDL_GetWindowSize(window, &w, &h);
    const long pixels = static_cast<long>(w) * h;
    setenv("LP_NUM_THREADS", pixels <= 800'000 ? "0" : "4", 0);
}

int RefreshRate(SDL_Window* window) {
    SDL_DisplayMode mode;
    if (SDL_GetWindowDisplayMode(window, &mode) == 0 && mode.refresh_rate >= 30)
        return mode.refresh_rate;
    return 60;
}

// Keys and the first gamepad's stick or pad: a steering direction (y up).
engine::Vec2 SteeringDirection(SDL_GameController* pad) {
    const Uint8* k = SDL_GetKeyboardState(nullptr);
    engine::Vec2 d;
    if (k[SDL_SCANCODE_LEFT] || k[SDL_SCANCODE_A]) d.x -= 1;
    if (k[SDL_SCANCODE_RIGHT] || k[SDL_SCANCODE_D]) d.x += 1;
    if (k[SDL_SCANCODE_UP] || k[SDL_SCANCODE_W]) d.y += 1;
    if (k[SDL_SCANCODE_DOWN] || k[SDL_SCANCODE_S]) d.y -= 1;
    if (pad) {
        auto axis = [&](SDL_GameControllerAxis a) {
            float v = static_cast<float>(SDL_GameControllerGetAxis(pad, a)) / 32767.f;
            const float dead = 0.22f;
            if (std::fabs(v) < dead) return 0.f;
            return (v - std::copysign(dead, v)) / (1 - dead);
        };
        d.x += axis(SDL_CONTROLLER_AXIS_LEFTX);
        d.y -= axis(SDL_CONTROLLER_AXIS_LEFTY);
        if (SDL_GameControllerGetButton(pad, SDL_CONTROLLER_BUTTON_DPAD_LEFT)) d.x -= 1;
        if (SDL_GameControllerGetButton(pad, SDL_CONTROLLER_BUTTON_DPAD_RIGHT)) d.x += 1;
        if (SDL_GameControllerGetButton(pad, SDL_CONTROLLER_BUTTON_DPAD_UP)) d.y += 1;
        if (SDL_GameControllerGetButton(pad, SDL_CONTROLLER_BUTTON_DPAD_DOWN)) d.y -= 1;
    }
    float len = d.Length();
    return len > 1 ? d * (1 / len) : d;
}

class App {
public:
    explicit App(const AppOptions& o) : options_(o) {}
    ~App();

    // The window, its renderer, the font and (for play) the sound device.
    bool OpenWindow(bool withSound);
    // Plays the game in the window until it is closed; the process exit code.
    int RunGame();
    // Plays a recording in the replay view (no store, no game of the player's): 0, or 3 when
    // the replay no longer matched its recording, 2 when it cannot be played.
    int RunReplay(std::span<const uint8_t> recording, int speed);
    // Shows a recording in the replay view until its way out (or the window's close); false,
    // with why, when it does not read. `exit` captions the way out.
    struct ReplayCaptions {
        std::string bar, atEnd;
    };
    bool Watch(std::span<const uint8_t> recording, int speed, const ReplayCaptions& exit,
               std::string* why, bool* matched = nullptr);

    // One frame through the window, as the game's own loop runs it: the window's events, the
    // game's frame through `driver`, the picture drawn (not yet presented). Scripted frames
    // (scenarios) take no input from the window and keep the screen size the scenario set.
    void Step(backend::FrameDriver& driver, float frameSeconds, double realSeconds, bool scripted);
    void Present() { renderer_.Present(); }
    void Redraw(backend::FrameDriver& driver) { renderer_.Draw(driver.list(), atlas_, viewport_); }
    // The picture drawn last, before it is presented.
    bool Screenshot(const std::string& file, std::string* why);
    bool closed() const { return quit_; }

private:
    bool StartGame();
    void HandleEvents(backend::FrameDriver& driver, bool scripted);
    void HandleWindowEvent(engine::World& world, const SDL_WindowEvent& e, bool scripted);
    void HandleKey(backend::FrameDriver& driver, const SDL_KeyboardEvent& e);
    bool TypeKey(const SDL_KeyboardEvent& e);
    void UpdateViewport(bool setScreen);
    // A window point (or a touch's normalised position) to the touch model's pixels; false
    // outside the picture unless `mayBeOutside` (a drag under way).
    bool ToTouch(float outX, float outY, engine::Vec2& p, bool mayBeOutside) const;
    void DrawOverlay(backend::FrameDriver& driver, bool vsyncPacing);
    bool TakeScreenshot();
    // The replay view's input: its controls (drawn in `output`), Escape, space and P, 1, 2, 4.
    void HandleReplayEvents(replay_view::ReplayView& view,
                            const replay_view::ReplayControls& controls, const Viewport& output);
    // Keeps the runs of this store in a folder beside it, and lets the menu watch them.
    void OpenRunLibrary(const std::filesystem::path& storePath);

    AppOptions options_;
    Window window_;
    Renderer renderer_;
    AudioDevice audio_;
    std::unique_ptr<prefs::SqliteStore> store_;
    std::unique_ptr<runs::FolderShelf> shelf_;
    std::unique_ptr<runs::RunLibrary> library_;
    std::unique_ptr<runs::LibraryViewer> viewer_;
    int runListener_ = -1;
    std::vector<uint8_t> watchRequest_;  // a kept run the menu asked to watch
    std::unique_ptr<engine::World> world_;
    std::unique_ptr<backend::FrameDriver> driver_;
    render::TextureAtlas atlas_;
    render::SpriteCache cache_{atlas_};
    ui::TextRenderer text_{atlas_};
    FrameStats stats_;
    Pacer pacer_;
    FrameClock frameClock_;
    Viewport viewport_;
    SDL_GameController* pad_ = nullptr;
    SDL_FingerID finger_ = 0;
    bool fingerDown_ = false;
    bool mouseDown_ = false;
    bool quit_ = false;
    bool overlay_ = false;
    backend::Lifecycle lifecycle_;
    bool timerPacing_ = false;
    int refresh_ = 60;
};

App::~App() {
    // The world goes before the store it writes to, and before the library that keeps the
    // run it may end.
    if (world_) world_->UnloadScene();
    if (library_) {
        replay::Recorder::StopListening(runListener_);
        runs::SetViewer(nullptr);
        runs::SetRecordingShower(nullptr);
        runs::SetCurrent(nullptr);
    }
    driver_.reset();
    if (engine::World::current == world_.get()) engine::World::current = nullptr;
    world_.reset();
    if (store_) prefs::SetCurrent(nullptr);
    store_.reset();
}

bool App::OpenWindow(bool withSound) {
    ui::FontFiles fonts = ui::FindDejaVuSans();
    std::string error;
    if (!text_.Load(fonts, &error)) {
        std::fprintf(stderr,
                     "spaceshooter: the DejaVu Sans font was not found (looked in %s): %s.\n"
                     "Install it with: sudo apt-get install fonts-dejavu-core\n",
                     ui::DejaVuSearchPlaces().c_str(), error.c_str());
        return false;
    }
    // Touches arrive as touches, mice as mice: neither is echoed as the other.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "0");
    // SIGINT and SIGTERM are the program's own (backend/stop_signals.h), so that a scenario in
    // the window ends on them as the game does, and not only the window closes.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "spaceshooter: cannot start the video system: %s\n", SDL_GetError());
        return false;
    }
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
        std::fprintf(stderr, "spaceshooter: no gamepad support: %s\n", SDL_GetError());
    int w, h;
    ChooseWindowSize(options_.windowHeight, w, h);
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options_.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window_.window = SDL_CreateWindow("Space Shooter", SDL_WINDOWPOS_CENTERED,
                                      SDL_WINDOWPOS_CENTERED, w, h, flags);
    if (!window_.window) {
        std::fprintf(stderr, "spaceshooter: cannot open a window: %s\n", SDL_GetError());
        return false;
    }
    SDL_SetWindowMinimumSize(window_.window, 180, 320);
    UseFewRasterThreads(window_.window);
    if (!renderer_.Create(window_.window, options_.vsync, &error)) {
        std::fprintf(stderr, "spaceshooter: cannot draw in the window: %s\n", error.c_str());
        return false;
    }
    refresh_ = RefreshRate(window_.window);
    if (withSound && !audio_.Open(&error))
        std::fprintf(stderr, "spaceshooter: no sound (%s); playing silent\n", error.c_str());
    UpdateViewport(false);
    return true;
}

bool App::StartGame() {
    std::filesystem::path storePath = options_.prefsPath.empty()
                                          ? prefs::DefaultStorePath()
                                          : std::filesystem::path(options_.prefsPath);
    store_ = std::make_unique<prefs::SqliteStore>(storePath);
    prefs::SetCurrent(store_.get());
    OpenRunLibrary(storePath);

    UpdateViewport(true);
    world_ = std::make_unique<engine::World>();
    engine::World::current = world_.get();
    world_->physics = std::make_unique<physics::Physics2D>(*world_);
    driver_ = std::make_unique<backend::FrameDriver>(*world_);
    driver_->RecordRuns(true);
    std::string scene = ChooseStartScene(options_);
    if (!world_->LoadSceneNow(scene)) {
        std::fprintf(stderr, "spaceshooter: there is no scene named '%s'\n", scene.c_str());
        return false;
    }
    return true;
}

void App::OpenRunLibrary(const std::filesystem::path& storePath) {
    // The user's data folder holds runs/ beside prefs.db; a store named by --prefs gets a
    // folder of its own beside it, so that stores never share runs.
    std::filesystem::path folder = storePath.parent_path() / "runs";
    if (storePath != prefs::DefaultStorePath()) folder = storePath.string() + ".runs";
    shelf_ = std::make_unique<runs::FolderShelf>(folder);
    library_ = std::make_unique<runs::RunLibrary>(*shelf_);
    runs::SetCurrent(library_.get());
    runListener_ = replay::Recorder::Listen(
        [](std::span<const uint8_t> recording) { runs::KeepFinishedRun(recording); });
    // Asked in the middle of a frame: watched once the frame is over.
    viewer_ = std::make_unique<runs::LibraryViewer>(
        *library_,
        [this](std::vector<uint8_t> recording) { watchRequest_ = std::move(recording); });
    runs::SetViewer(viewer_.get());
    // A run from elsewhere (the online board's) goes the same way.
    runs::SetRecordingShower(
        [this](std::vector<uint8_t> recording) { watchRequest_ = std::move(recording); });
}

void App::UpdateViewport(bool setScreen) {
    int ow, oh;
    renderer_.OutputSize(ow, oh);
    // The game fills the window, whatever its shape; a scenario's screen is scaled into the
    // largest 9:16 picture the window holds.
    viewport_ = setScreen ? Viewport{0, 0, ow, oh} : FitPortrait(ow, oh);
    if (setScreen && viewport_.w > 0 && viewport_.h > 0) {
        engine::Screen::width = viewport_.w;
        engine::Screen::height = viewport_.h;
    }
}

bool App::ToTouch(float outX, float outY, engine::Vec2& p, bool mayBeOutside) const {
    float x = outX - static_cast<float>(viewport_.x);
    float y = outY - static_cast<float>(viewport_.y);
    float w = static_cast<float>(viewport_.w), h = static_cast<float>(viewport_.h);
    bool inside = x >= 0 && y >= 0 && x < w && y < h;
    if (!inside && !mayBeOutside) return false;
    // A finger that goes on past the edge keeps steering: its position is not held at the edge.
    p = {x, h - 1 - y};  // origin bottom-left
    return true;
}

void App::HandleWindowEvent(engine::World& world, const SDL_WindowEvent& e, bool scripted) {
    switch (e.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESIZED:
        case SDL_WINDOWEVENT_DISPLAY_CHANGED:
            UpdateViewport(!scripted);
            refresh_ = RefreshRate(window_.window);
            break;
        default:
            break;
    }
    if (scripted) return;  // a scenario decides focus and pauses itself
    switch (e.event) {
        case SDL_WINDOWEVENT_FOCUS_GAINED:
        case SDL_WINDOWEVENT_FOCUS_LOST: {
            bool focused = e.event == SDL_WINDOWEVENT_FOCUS_GAINED;
            lifecycle_.FocusChanged(world, focused);
            if (!focused) driver_->touches().Cancel();
            break;
        }
        // Minimising is the desktop's way of sending the game to the background. (Shown and
        // hidden are not: X11 reports both while a new window is mapped.)
        case SDL_WINDOWEVENT_MINIMIZED:
            lifecycle_.SentToBackground(world);
            break;
        case SDL_WINDOWEVENT_RESTORED:
            lifecycle_.BroughtBack(world);
            break;
        default:
            break;
    }
}

void App::HandleKey(backend::FrameDriver& driver, const SDL_KeyboardEvent& e) {
    if (e.repeat) return;
    switch (e.keysym.sym) {
        case SDLK_F11: {
            bool full = (SDL_GetWindowFlags(window_.window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
            SDL_SetWindowFullscreen(window_.window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
            UpdateViewport(true);
            break;
        }
        case SDLK_F3:
            overlay_ = !overlay_;
            break;
        case SDLK_ESCAPE:
            backend::PressBackKey(driver);
            break;
        case SDLK_p:
            backend::TogglePause(driver.world());
            break;
        default:
            break;
    }
}

// While the game takes typed text, the editing keys go to it and so do the letters (a "p" is
// not a pause, WASD do not steer); only the window's own keys stay. True when the key is taken.
bool App::TypeKey(const SDL_KeyboardEvent& e) {
    switch (e.keysym.sym) {
        case SDLK_BACKSPACE:
            input::TextInput::Backspace();  // held down, it repeats
            return true;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            if (!e.repeat) input::TextInput::Enter();
            return true;
        case SDLK_ESCAPE:
            if (!e.repeat) input::TextInput::Escape();
            return true;
        case SDLK_F11:
        case SDLK_F3:
            return false;
        default:
            return true;  // arrives as SDL_TEXTINPUT when it types a character
    }
}

void App::HandleEvents(backend::FrameDriver& driver, bool scripted) {
    engine::World& world = driver.world();
    input::TouchFeeder& feeder = driver.touches();
    SDL_Event e;
    int winW = 1, winH = 1, outW = 1, outH = 1;
    SDL_GetWindowSize(window_.window, &winW, &winH);
    renderer_.OutputSize(outW, outH);
    // Mouse positions are in window points; the viewport is in output pixels (high-DPI).
    const float kx = static_cast<float>(outW) / static_cast<float>(std::max(1, winW));
    const float ky = static_cast<float>(outH) / static_cast<float>(std::max(1, winH));
    engine::Vec2 p;
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_QUIT) {
            quit_ = true;
            continue;
        }
        if (e.type == SDL_WINDOWEVENT) {
            HandleWindowEvent(world, e.window, scripted);
            continue;
        }
        if (scripted) continue;  // a scenario's input comes from its own lines
        switch (e.type) {
            case SDL_APP_WILLENTERBACKGROUND:
                lifecycle_.SentToBackground(world);
                break;
            case SDL_APP_DIDENTERFOREGROUND:
                lifecycle_.BroughtBack(world);
                break;
            case SDL_KEYDOWN:
                if (input::TextInput::wanted() && TypeKey(e.key)) break;
                HandleKey(driver, e.key);
                break;
            case SDL_TEXTINPUT:
                input::TextInput::Type(e.text.text);
                break;
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT)
                    break;
                if (!fingerDown_ && ToTouch(static_cast<float>(e.button.x) * kx,
                                            static_cast<float>(e.button.y) * ky, p, false)) {
                    feeder.Press(p);
                    mouseDown_ = true;
                }
                break;
            case SDL_MOUSEMOTION:
                if (mouseDown_ && e.motion.which != SDL_TOUCH_MOUSEID &&
                    ToTouch(static_cast<float>(e.motion.x) * kx,
                            static_cast<float>(e.motion.y) * ky, p, true))
                    feeder.Move(p);
                break;
            case SDL_MOUSEBUTTONUP:
                if (mouseDown_ && e.button.button == SDL_BUTTON_LEFT &&
                    ToTouch(static_cast<float>(e.button.x) * kx,
                            static_cast<float>(e.button.y) * ky, p, true)) {
                    feeder.Release(p);
                    mouseDown_ = false;
                }
                break;
            case SDL_FINGERDOWN:
                // The first finger drives the touch; others are ignored until it lifts.
                if (!fingerDown_ && !mouseDown_ &&
                    ToTouch(e.tfinger.x * static_cast<float>(outW),
                            e.tfinger.y * static_cast<float>(outH), p, false)) {
                    fingerDown_ = true;
                    finger_ = e.tfinger.fingerId;
                    feeder.Press(p);
                }
                break;
            case SDL_FINGERMOTION:
                if (fingerDown_ && e.tfinger.fingerId == finger_ &&
                    ToTouch(e.tfinger.x * static_cast<float>(outW),
                            e.tfinger.y * static_cast<float>(outH), p, true))
                    feeder.Move(p);
                break;
            case SDL_FINGERUP:
                if (fingerDown_ && e.tfinger.fingerId == finger_) {
                    ToTouch(e.tfinger.x * static_cast<float>(outW),
                            e.tfinger.y * static_cast<float>(outH), p, true);
                    feeder.Release(p);
                    fingerDown_ = false;
                }
                break;
            case SDL_CONTROLLERDEVICEADDED:
                if (!pad_) pad_ = SDL_GameControllerOpen(e.cdevice.which);
                break;
            case SDL_CONTROLLERDEVICEREMOVED:
                if (pad_ && SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad_)) ==
                                e.cdevice.which) {
                    SDL_GameControllerClose(pad_);
                    pad_ = nullptr;
                }
                break;
            case SDL_CONTROLLERBUTTONDOWN:
                if (e.cbutton.button == SDL_CONTROLLER_BUTTON_START) backend::TogglePause(world);
                break;
            default:
                break;
        }
    }
}

void App::Step(backend::FrameDriver& driver, float frameSeconds, double realSeconds,
               bool scripted) {
    HandleEvents(driver, scripted);
    const bool typing = input::TextInput::wanted();
    if (!scripted && typing != (SDL_IsTextInputActive() == SDL_TRUE))
        typing ? SDL_StartTextInput() : SDL_StopTextInput();
    if (!scripted && !typing)
        driver.touches().Steer(SteeringDirection(pad_), static_cast<float>(realSeconds),
                               viewport_.w, viewport_.h);
    if (options_.beforeFrame) options_.beforeFrame(driver.world());

    // The picture has the screen's size the game sees; a scenario's screen is scaled into
    // the window.
    backend::Presentation present;
    present.width = scripted ? engine::Screen::width : viewport_.w;
    present.height = scripted ? engine::Screen::height : viewport_.h;
    present.text = &text_;
    present.cache = &cache_;
    present.atlas = &atlas_;
    driver.Frame(frameSeconds, &present);

    render::DrawList& list = driver.list();
    if (list.width != viewport_.w || list.height != viewport_.h)
        list.ScaleTo(viewport_.w, viewport_.h);
    if (overlay_) DrawOverlay(driver, !timerPacing_);
    renderer_.Draw(list, atlas_, viewport_);
}

void App::DrawOverlay(backend::FrameDriver& driver, bool vsyncPacing) {
    OverlayFacts f;
    f.frameMs = stats_.smoothedFrame() * 1e3;
    f.workMs = stats_.smoothedWork() * 1e3;
    f.simMs = driver.simSeconds() * 1e3;
    f.drawListMs = driver.drawListSeconds() * 1e3;
    for (auto* o : driver.world().objects())
        if (o) {
            ++f.objects;
            if (o->activeInHierarchy()) ++f.shown;
        }
    for (auto* c : driver.world().components())
        if (c) ++f.components;
    f.sprites = driver.worldDrawer().spritesDrawn();
    f.particles = driver.worldDrawer().particlesDrawn();
    f.triangles = driver.list().triangleCount();
    f.voices = audio::Mixer::deviceVoices();
    f.driver = renderer_.driverName();
    f.pacing = vsyncPacing ? "vsync" : "timer paced";
    sdl::DrawOverlay(driver.list(), text_, f);
}

bool App::Screenshot(const std::string& file, std::string* why) {
    std::vector<uint8_t> rgba;
    int w, h;
    if (!renderer_.ReadPixels(rgba, w, h)) {
        if (why) *why = "the window's picture cannot be read";
        return false;
    }
    if (!WritePng(file, rgba, w, h)) {
        if (why) *why = "cannot write '" + file + "'";
        return false;
    }
    return true;
}

bool App::TakeScreenshot() {
    std::vector<uint8_t> rgba;
    int w, h;
    if (!renderer_.ReadPixels(rgba, w, h) || !WritePng(options_.screenshotFile, rgba, w, h)) {
        std::fprintf(stderr, "spaceshooter: cannot write the screenshot '%s'\n",
                     options_.screenshotFile.c_str());
        return false;
    }
    std::printf("screenshot: %s (%dx%d)\n", options_.screenshotFile.c_str(), w, h);
    return true;
}

int App::RunGame() {
    if (!OpenWindow(true) || !StartGame()) return 1;
    int exitCode = 0;
    auto last = Clock::now();
    double sinceStart = 0;
    double firstFrameAt = -1;
    int vsyncProbeFrames = 0;
    double vsyncProbeSum = 0;
    timerPacing_ = !renderer_.vsync();
    while (!quit_ && !backend::StopSignal()) {
        auto frameStart = Clock::now();
        double real = Seconds(frameStart - last);
        last = frameStart;
        // A vsync that does not wait (virtual displays) is found out in the first frames.
        if (!timerPacing_ && vsyncProbeFrames < 30 && stats_.count() > 5) {
            vsyncProbeSum += real;
            if (++vsyncProbeFrames == 30 && vsyncProbeSum / 30 < 0.6 / refresh_)
                timerPacing_ = true;
        }
        int target = engine::Application::targetFrameRate;
        double beat = 1.0 / refresh_;
        if (timerPacing_ && !options_.vsync && target > 0) beat = 1.0 / target;
        pacer_.SetPeriod(lifecycle_.inBackground() ? 0.1 : beat);

        float dt =
            stats_.count() == 0 ? static_cast<float>(beat) : frameClock_.Next(real, beat, true);
        // A stall (the window dragged, a busy machine) is no more than the game takes of one
        // frame: the run's recording then holds no frame the board refuses as over the cap.
        dt = std::min(dt, engine::Time::kMaxFrameTime);
        Step(*driver_, dt, real, false);

        sinceStart += real;
        if (!options_.screenshotFile.empty() && sinceStart >= options_.screenshotAfter &&
            stats_.count() > 2) {
            exitCode = TakeScreenshot() ? 0 : 1;
            quit_ = true;
        }
        renderer_.Present();
        if (!watchRequest_.empty()) {
            std::vector<uint8_t> recording = std::move(watchRequest_);
            watchRequest_.clear();
            std::string why;
            if (!Watch(recording, 1, {"BACK", "BACK TO MENU"}, &why))
                engine::Debug::Log("Kept run cannot be watched: " + why);
            // Back where the player was: the menu's screen size, no touch carried over, and
            // the time spent watching is not a frame of the menu's.
            UpdateViewport(true);
            driver_->touches().Cancel();
            last = Clock::now();
            continue;
        }
        if (firstFrameAt < 0) firstFrameAt = Seconds(Clock::now() - kProgramStart);
        stats_.Add(stats_.count() == 0 ? beat : real, driver_->simSeconds(),
                   driver_->drawListSeconds());
        stats_.AddTriangles(driver_->list().triangleCount());
        if (timerPacing_ || lifecycle_.inBackground()) pacer_.Wait();
    }
    // Closed, stopped by a signal or done with its screenshot: the game keeps what it has.
    lifecycle_.Ending(*world_);
    if (options_.framesReport) {
        std::printf("first frame on screen %.0f ms after start; renderer %s, %s\n",
                    firstFrameAt * 1e3, renderer_.driverName(),
                    timerPacing_ ? "timer paced" : "vsync");
        stats_.Report(stdout, 30);
        std::printf(
            "atlas %dx%d (%d rows used), emptied %llu times; %llu pictures painted, "
            "%zu kept\n",
            atlas_.size(), atlas_.size(), atlas_.usedRows(),
            static_cast<unsigned long long>(atlas_.generation() - 1),
            static_cast<unsigned long long>(cache_.paintedTotal()), cache_.size());
    }
    return exitCode;
}

void App::HandleReplayEvents(replay_view::ReplayView& view,
                             const replay_view::ReplayControls& controls, const Viewport& output) {
    int winW = 1, winH = 1, outW = 1, outH = 1;
    SDL_GetWindowSize(window_.window, &winW, &winH);
    renderer_.OutputSize(outW, outH);
    const float kx = static_cast<float>(outW) / static_cast<float>(std::max(1, winW));
    const float ky = static_cast<float>(outH) / static_cast<float>(std::max(1, winH));
    auto press = [&](float outX, float outY) {
        replay_view::ReplayControls::Press(
            controls.At(outX - static_cast<float>(output.x), outY - static_cast<float>(output.y)),
            view);
    };
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                quit_ = true;
                break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_MINIMIZED && !view.paused())
                    view.TogglePause();
                break;
            case SDL_KEYDOWN:
                if (e.key.repeat) break;
                switch (e.key.keysym.sym) {
                    case SDLK_ESCAPE:
                    case SDLK_AC_BACK:
                        view.Leave();
                        break;
                    case SDLK_SPACE:
                    case SDLK_p:
                        view.TogglePause();
                        break;
                    case SDLK_1:
                    case SDLK_2:
                    case SDLK_4:
                        view.SetSpeed(static_cast<int>(e.key.keysym.sym - SDLK_0));
                        break;
                    case SDLK_F11: {
                        bool full = (SDL_GetWindowFlags(window_.window) &
                                     SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
                        SDL_SetWindowFullscreen(window_.window,
                                                full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
                        break;
                    }
                    default:
                        break;
                }
                break;
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
                    press(static_cast<float>(e.button.x) * kx, static_cast<float>(e.button.y) * ky);
                break;
            case SDL_FINGERDOWN:
                press(e.tfinger.x * static_cast<float>(outW),
                      e.tfinger.y * static_cast<float>(outH));
                break;
            case SDL_CONTROLLERBUTTONDOWN:
                if (e.cbutton.button == SDL_CONTROLLER_BUTTON_START) view.TogglePause();
                if (e.cbutton.button == SDL_CONTROLLER_BUTTON_B) view.Leave();
                break;
            default:
                break;
        }
    }
}

bool App::Watch(std::span<const uint8_t> recording, int speed, const ReplayCaptions& exit,
                std::string* why, bool* matched) {
    if (SDL_IsTextInputActive() == SDL_TRUE) SDL_StopTextInput();
    std::unique_ptr<replay_view::ReplayView> view =
        replay_view::ReplayView::Open(recording, speed, why);
    if (!view) return false;
    replay_view::ReplayControls controls;
    render::DrawList shown;  // the replayed picture with the controls below it
    Pacer pacer;
    bool paced = timerPacing_ || !renderer_.vsync();
    int fastFrames = 0;
    auto last = Clock::now();
    while (!view->leaving() && !quit_ && !backend::StopSignal()) {
        const auto now = Clock::now();
        const double real = Seconds(now - last);
        last = now;
        int ow = 0, oh = 0;
        renderer_.OutputSize(ow, oh);
        const Viewport output{0, 0, ow, oh};
        HandleReplayEvents(*view, controls, output);
        audio::Mixer::SetMuted(!view->audible());

        backend::Presentation present;
        present.width = engine::Screen::width;
        present.height = engine::Screen::height;
        present.text = &text_;
        present.cache = &cache_;
        present.atlas = &atlas_;
        view->Advance(real, &present);

        // The recorded screen, as large as the window holds it above the controls.
        const int barH = static_cast<int>(replay_view::ReplayControls::BarHeight(oh));
        const render::PictureRect fit =
            render::FitPicture(ow, oh - barH, engine::Screen::width, engine::Screen::height);
        shown = view->player().driver().list();
        shown.ScaleTo(fit.w, fit.h);
        for (render::DrawVertex& v : shown.vertices) {
            v.x += static_cast<float>(fit.x);
            v.y += static_cast<float>(fit.y);
        }
        shown.width = ow;
        shown.height = oh;
        const render::Rgba8 black{0, 0, 0, 255};
        shown.AddRect(0, 0, static_cast<float>(fit.x), static_cast<float>(oh), black);
        shown.AddRect(static_cast<float>(fit.x + fit.w), 0, static_cast<float>(ow),
                      static_cast<float>(oh), black);
        shown.AddRect(0, 0, static_cast<float>(ow), static_cast<float>(fit.y), black);
        shown.AddRect(0, static_cast<float>(fit.y + fit.h), static_cast<float>(ow),
                      static_cast<float>(oh), black);
        controls.Draw(shown, &text_, *view, exit.bar, exit.atEnd);
        renderer_.Draw(shown, atlas_, output);
        renderer_.Present();
        // A vsync that does not wait (virtual displays) shows in frames that come too fast.
        fastFrames = real < 0.6 / refresh_ ? fastFrames + 1 : 0;
        if (fastFrames > 10) paced = true;
        if (paced) {
            pacer.SetPeriod(1.0 / refresh_);
            pacer.Wait();
        }
    }
    audio::Mixer::SetMuted(false);
    if (matched) *matched = view->matching();
    return true;
}

int App::RunReplay(std::span<const uint8_t> recording, int speed) {
    if (!OpenWindow(true)) return 1;
    std::string why;
    bool matched = true;
    if (!Watch(recording, speed, {"EXIT", "EXIT"}, &why, &matched)) {
        std::fprintf(stderr, "spaceshooter: cannot replay the recording: %s\n", why.c_str());
        return 2;
    }
    // As headless: a replay that no longer matched its recording says so in its exit code.
    if (!matched)
        std::fprintf(stderr, "spaceshooter: the replay no longer matched its recording\n");
    return matched ? 0 : 3;
}

// Shows a scenario's frames: each runs through App::Step as the game's loop runs it, with the
// scenario's frame time, and is presented.
class ScenarioWindow final : public headless::Window {
public:
    explicit ScenarioWindow(const AppOptions& o) : app_(o) {}
    bool Open() { return app_.OpenWindow(false); }
    void RunFrame(backend::FrameDriver& driver, float realSeconds) override {
        if (app_.closed()) {  // closed by hand: the scenario goes on without a picture
            driver.Frame(realSeconds);
            return;
        }
        app_.Step(driver, realSeconds, realSeconds, true);
        app_.Present();
        last_ = &driver;
    }
    // The last frame's draw list is drawn again, and read before it is presented.
    bool Screenshot(const std::string& file, std::string* why) override {
        if (!last_) {
            if (why) *why = "no frame has been shown yet";
            return false;
        }
        app_.Redraw(*last_);
        bool ok = app_.Screenshot(file, why);
        app_.Present();
        return ok;
    }

private:
    App app_;
    backend::FrameDriver* last_ = nullptr;
};

}  // namespace

int RunWindowed(const AppOptions& options) {
    if (!options.writeIcon.empty()) {
        if (WriteIcon(options.writeIcon, options.iconSize)) return 0;
        std::fprintf(stderr, "spaceshooter: cannot write the icon '%s'\n",
                     options.writeIcon.c_str());
        return 1;
    }
    int code;
    {
        App app(options);
        code = app.RunGame();
    }
    SDL_Quit();
    return code;
}

int RunReplayWindow(const AppOptions& options, std::vector<uint8_t> recording, int speed) {
    int code;
    {
        App app(options);
        code = app.RunReplay(recording, speed);
    }
    SDL_Quit();
    return code;
}

std::unique_ptr<headless::Window> OpenScenarioWindow(const AppOptions& options) {
    AppOptions o = options;
    o.vsync = false;  // as fast as frames come: a scenario's frames have their own times
    if (o.windowHeight <= 0) o.windowHeight = 640;
    auto window = std::make_unique<ScenarioWindow>(o);
    if (!window->Open()) return nullptr;
    return window;
}

void CloseScenarioWindow(std::unique_ptr<headless::Window> window) {
    window.reset();
    SDL_Quit();
}

}  // namespace sdl
