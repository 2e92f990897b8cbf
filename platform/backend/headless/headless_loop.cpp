/*
 * Swaps the process-wide services, clock, store and current world for a loop's own, and puts the
 * earlier ones back when the loop ends. The previous pointers are taken in the initialiser list,
 * before anything is replaced. The world and its driver are made last, once the services are
 * installed, and are taken down first. Each frame moves the manual clock and then runs through the
 * driver, directly or by way of an attached window.
 */
#include "platform/backend/headless/headless_loop.h"

#include <chrono>
#include <thread>

#include "platform/device/device.h"
#include "platform/engine/log.h"
#include "platform/engine/time.h"
#include "platform/input/input.h"
#include "platform/input/text_input.h"
#include "platform/physics/physics2d.h"
#include "platform/prefs/current.h"
#include "platform/prefs/memory_store.h"
#include "platform/prefs/sqlite_store.h"

namespace headless {

Loop::Loop(const LoopOptions& options)
    : previousStore_(&prefs::Current()),
      previousHttp_(&net::Current()),
      previousAds_(&ads::Current()),
      previousSocial_(&social::Current()),
      previousClock_(&device::CurrentClock()),
      previousSystem_(device::InstalledSystem()) {
    if (options.prefsPath.empty())
        store_ = std::make_unique<prefs::MemoryStore>();
    else
        store_ = std::make_unique<prefs::SqliteStore>(options.prefsPath);
    prefs::SetCurrent(store_.get());
    live_ = options.http || options.social;
    net::SetCurrent(options.http ? options.http : &http_);
    ads::SetCurrent(&ads_);
    social::SetCurrent(options.social ? options.social : &social_);
    device::SetClock(&clock_);
    device::SetSystem(nullptr);

    previousWorld_ = engine::World::current;
    world_ = std::make_unique<engine::World>();
    engine::World::current = world_.get();
    // Physics is built on a reference to the world, so the world must exist first.
    world_->physics = std::make_unique<physics::Physics2D>(*world_);
    driver_ = std::make_unique<backend::FrameDriver>(*world_);
    driver_->UseScriptedTouch(true);
}

// The order matters: the scene unloads while the loop's services are still installed, and the
// driver goes before the world it refers to. The store and scripted services are members,
// destroyed only after this body has put the previous ones back.
Loop::~Loop() {
    world_->UnloadScene();
    driver_.reset();
    world_.reset();
    engine::World::current = previousWorld_;
    device::SetSystem(previousSystem_);
    device::SetClock(previousClock_);
    social::SetCurrent(previousSocial_);
    ads::SetCurrent(previousAds_);
    net::SetCurrent(previousHttp_);
    prefs::SetCurrent(previousStore_);
}

void Loop::UseHouseAds() {
    // Made once, so a repeated call keeps the same adverts object.
    if (!houseAds_) houseAds_ = std::make_unique<ads::HouseAds>();
    ads::SetCurrent(houseAds_.get());
}

void Loop::Frame(float realSeconds) {
    if (live_) std::this_thread::sleep_for(std::chrono::duration<float>(realSeconds));
    // Advanced before the frame runs, so game code already sees the time at the frame's end.
    clock_.Advance(device::TimeSpan::FromSeconds(realSeconds));
    if (window_)
        window_->RunFrame(*driver_, realSeconds);
    else
        driver_->Frame(realSeconds);
}

// These values are static and outlast a Loop, whose constructor does not reset them. A caller
// wanting a fresh start must call this itself, or one run's time scale or screen size carries into
// the next.
void ResetPlatformValues() {
    engine::Time::timeScale = 1;
    engine::Time::fixedDeltaTime = 0.02f;
    engine::Time::deltaTime = 0;
    engine::Time::unscaledDeltaTime = 0;
    engine::Time::time = 0;
    engine::Time::unscaledTime = 0;
    engine::Time::frameCount = 0;
    engine::Application::targetFrameRate = -1;
    engine::Application::isFocused = true;
    engine::Screen::width = 1080;
    engine::Screen::height = 1920;
    engine::Screen::safeLeft = engine::Screen::safeTop = 0;
    engine::Screen::safeRight = engine::Screen::safeBottom = 0;
    engine::Screen::deviceWidth = engine::Screen::deviceHeight = 0;
    input::Input::ClearTouch();
    input::TextInput::Reset();
    engine::Debug::ClearLines();
    device::ResetRequests();
}

}  // namespace headless
