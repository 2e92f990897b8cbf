// The deterministic loop without window or sound device: used by the scenario runner and the
// benchmarks. It makes a world with physics, installs a preferences store (in memory, or SQLite
// at a given path) and scripted services (HTTP, adverts, social network, a clock that moves
// only with the frames, device requests recorded only); when it ends the ones before it are
// back in place (the built-in ones, or a window's real ones while a replay plays in it). Each frame
// has the real length it is given, nothing is read from the system clock.
#pragma once

#include <memory>
#include <string>

#include "platform/ads/house_ads.h"
#include "platform/ads/scripted_ads.h"
#include "platform/backend/frame_driver.h"
#include "platform/device/clock.h"
#include "platform/device/device.h"
#include "platform/engine/world.h"
#include "platform/net/scripted_http.h"
#include "platform/prefs/prefs_store.h"
#include "platform/social/scripted_social.h"

namespace headless {

// A window that shows the frames of a loop: it runs each frame through the driver itself,
// exactly as its own loop does, with the frame time it is given.
class Window {
public:
    virtual ~Window() = default;
    virtual void RunFrame(backend::FrameDriver& driver, float realSeconds) = 0;
    // Writes the last frame shown as a PNG file; false (and why) when it cannot.
    virtual bool Screenshot(const std::string& file, std::string* why) = 0;
};

struct LoopOptions {
    std::string prefsPath;  // empty: a store in memory
    // Real services in place of the scripted ones (null: scripted). With either, each frame
    // also waits out its real time, so that the outside world can answer meanwhile.
    net::Http* http = nullptr;
    social::Service* social = nullptr;
};

class Loop {
public:
    explicit Loop(const LoopOptions& options = {});
    ~Loop();
    Loop(const Loop&) = delete;
    Loop& operator=(const Loop&) = delete;

    // One frame of `realSeconds`: the clock moves on, then the game's frame (see
    // backend::FrameDriver) runs, in a window when one is attached, else headless.
    void Frame(float realSeconds);

    // Frames go through this window from now on (scenarios run with --window); null: headless.
    void AttachWindow(Window* window) { window_ = window; }
    // From now on the adverts are the game's own house adverts, as in the real game, in
    // place of the scripted ones.
    void UseHouseAds();
    ads::HouseAds* houseAds() { return houseAds_.get(); }  // null until UseHouseAds
    Window* window() { return window_; }
    // Real online services are in use (see LoopOptions): the scripted ones are not installed.
    bool live() const { return live_; }

    engine::World& world() { return *world_; }
    prefs::Store& store() { return *store_; }
    net::ScriptedHttp& http() { return http_; }
    ads::ScriptedAds& ads() { return ads_; }
    social::ScriptedSocial& social() { return social_; }
    device::ManualClock& clock() { return clock_; }
    backend::FrameDriver& driver() { return *driver_; }

private:
    std::unique_ptr<prefs::Store> store_;
    net::ScriptedHttp http_;
    ads::ScriptedAds ads_;
    std::unique_ptr<ads::HouseAds> houseAds_;
    social::ScriptedSocial social_;
    device::ManualClock clock_;
    engine::World* previousWorld_ = nullptr;
    // What was installed before, given back at the end.
    prefs::Store* previousStore_ = nullptr;
    net::Http* previousHttp_ = nullptr;
    ads::Service* previousAds_ = nullptr;
    social::Service* previousSocial_ = nullptr;
    device::Clock* previousClock_ = nullptr;
    device::System* previousSystem_ = nullptr;
    std::unique_ptr<engine::World> world_;
    std::unique_ptr<backend::FrameDriver> driver_;
    Window* window_ = nullptr;
    bool live_ = false;
};

// Resets the engine's platform values to those of a fresh program start (time, time scale,
// frame count, target frame rate, screen size, touch, log lines, recorded device requests).
void ResetPlatformValues();

}  // namespace headless
