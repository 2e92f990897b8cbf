/*
 * Runs one game frame from a frame time, an optional presentation and an optional recorded touch.
 * Live and replayed frames meet in RunFrame, which settles the touch, steps the UI, the world and
 * the audio, and then has the draw list rebuilt. The UI layout and its height left by that rebuild
 * are what the next frame's touches are tested against, so the two must be updated together. The
 * sideways flag cuts the world's time to zero while a recording still gets the time the frame
 * really took.
 */
#include "platform/backend/frame_driver.h"

#include <chrono>
#include <cstdint>

#include "platform/audio/mixer.h"
#include "platform/backend/poll_services.h"
#include "platform/backend/store_notice.h"
#include "platform/engine/time.h"
#include "platform/input/input.h"
#include "platform/input/text_input.h"
#include "platform/ui/text_renderer.h"
#include "platform/ui/upright_card.h"

namespace backend {

namespace {
using Clock = std::chrono::steady_clock;
double Seconds(Clock::duration d) {
    return std::chrono::duration<double>(d).count();
}
}  // namespace

// The hook captures `this`, and the world is only referenced here, so it may live on after the
// driver. It is cleared only if this driver installed it.
FrameDriver::~FrameDriver() {
    if (recordRuns_) world_.beforeSceneBuild = nullptr;
}

// The hook reads sideways_ when a scene is built, not when recording is switched on, so a run that
// starts on its side is recorded as such.
void FrameDriver::RecordRuns(bool on) {
    if (on == recordRuns_) return;
    recordRuns_ = on;
    if (on)
        world_.beforeSceneBuild = [this](const std::string& scene) {
            recorder_.SceneBuilding(scene, sideways_);
        };
    else
        world_.beforeSceneBuild = nullptr;
}

void FrameDriver::SetSideways(bool sideways) {
    // Backends may report the same state repeatedly. Without this check each report would cancel
    // the touch and send the world another pause notice.
    if (sideways == sideways_) return;
    replay::Recorder::Note(sideways ? replay::Event::SidewaysOn : replay::Event::SidewaysOff);
    sideways_ = sideways;
    feeder_.Cancel();  // a finger on the screen as it turns lets go
    ui::ShowUprightCard(world_, sideways);
    world_.NotifyPause(sideways);
}

float FrameDriver::QuantiseFrameSeconds(float realSeconds) {
    // Written as a negated comparison so that NaN, which fails every ordering test, also gives 0.
    if (!(realSeconds > 0)) return 0;
    // A frame of more than an hour is an hour: the game caps a frame's time far below that.
    double micros = realSeconds < 3600.f ? static_cast<double>(realSeconds) * 1e6 + 0.5 : 3.6e9;
    // The added 0.5 and the cast round to the nearest microsecond: 0.0166667 s is 16666.7, becomes
    // 16667.2, is cut to 16667 and returns as 0.016667 s. The cap above keeps even an infinite
    // time within int64_t.
    return static_cast<float>(static_cast<double>(static_cast<int64_t>(micros)) / 1e6);
}

void FrameDriver::Frame(float realSeconds, const Presentation* present) {
    RunFrame(realSeconds, present, nullptr);
}

void FrameDriver::ReplayFrame(float seconds, const replay::TouchSample& touch,
                              const Presentation* present) {
    RunFrame(seconds, present, &touch);
}

void FrameDriver::SettleAfterLoad() {
    input::TextInput::EndFrame();
    ShowStoreTrouble(world_);
    BuildDrawList(nullptr);
}

void FrameDriver::RunFrame(float realSeconds, const Presentation* present,
                           const replay::TouchSample* replayed) {
    const auto start = Clock::now();
    realSeconds = QuantiseFrameSeconds(realSeconds);
    const float recordedSeconds = realSeconds;  // what a recording holds: before any cap
    if (sideways_) {
        realSeconds = 0;
        ui::ShowUprightCard(world_, true);  // again after a scene change
    }
    PollServices();
    // The touch has one of three sources: the recorded sample, a scripted touch left just as it
    // was set, or the queued events. In the first two cases the feeder's BeginFrame is not run.
    if (replayed) {
        input::Input::SetTouch({replayed->x, replayed->y},
                               static_cast<input::TouchPhase>(replayed->phase));
        if (!replayed->down) input::Input::ClearTouch();
    } else if (!scriptedTouch_) {
        feeder_.BeginFrame();
    }
    // Sampled once the touch is settled but before the UI processes it, so a replay can put the
    // same input through the same steps.
    if (recorder_.recording()) {
        replay::TouchSample touch;
        touch.down = input::Input::touchCount() > 0;
        const input::Touch t = input::Input::GetTouch(0);
        touch.phase = static_cast<uint8_t>(t.phase);
        touch.x = t.position.x;
        touch.y = t.position.y;
        recorder_.FrameBegins(recordedSeconds, touch);
    }
    // Last frame's layout is what the player saw and touched.
    uiInput_.Process(canvasDrawer_, layoutHeight_);
    world_.Frame(realSeconds);
    audio::Mixer::Frame(world_, realSeconds);
    input::Input::AfterFrame(scriptedTouch_);
    input::TextInput::EndFrame();  // typed text nobody took this frame
    ShowStoreTrouble(world_);
    recorder_.FrameEnded(world_);
    const auto simEnd = Clock::now();
    BuildDrawList(present);
    // Covers everything from the start of the frame, services and input included, up to the draw
    // list.
    simSeconds_ = Seconds(simEnd - start);
    drawListSeconds_ = Seconds(Clock::now() - simEnd);
}

void FrameDriver::BuildDrawList(const Presentation* present) {
    list_.Clear();
    // The height the UI was laid out at, whatever a backend does with the list afterwards.
    layoutHeight_ = present ? present->height : engine::Screen::height;
    // With nothing to show, the world drawer is skipped and the UI is built without text or cache,
    // just for its layout.
    if (!present) {
        list_.width = engine::Screen::width;
        list_.height = engine::Screen::height;
        canvasDrawer_.Build(world_, list_, nullptr, nullptr);
        return;
    }
    if (present->atlas) {
        present->atlas->BeginFrame();
        list_.solidU = present->atlas->solidU();
        list_.solidV = present->atlas->solidV();
    }
    if (present->cache) present->cache->BeginFrame();
    if (present->text) present->text->BeginFrame();
    list_.width = present->width;
    list_.height = present->height;
    worldDrawer_.Build(world_, list_, present->cache);
    canvasDrawer_.Build(world_, list_, present->text, present->cache);
}

}  // namespace backend
