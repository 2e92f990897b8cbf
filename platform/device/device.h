// Device facilities: vibration and opening an address in the system's browser or store. Every
// request is recorded (the scenario runner checks `Device.vibrations`, `Device.lastVibrationMs`
// and `Device.openedURL`); what the device itself does is up to the installed system.
#pragma once

#include <string>

namespace device {

struct Requests {
    int vibrations = 0;
    int lastVibrationMs = 0;
    std::string openedURL;
};

// What the real device does. Without one installed, requests are only recorded.
class System {
public:
    virtual ~System() = default;
    virtual void Vibrate(int milliseconds) = 0;
    virtual void OpenURL(const std::string& url) = 0;
};

// Desktop: no vibration motor; web addresses open with `xdg-open`, started directly (never
// through a shell) and only for http and https addresses.
class DesktopSystem final : public System {
public:
    void Vibrate(int) override {}
    void OpenURL(const std::string& url) override;
};

void Vibrate(int milliseconds);
void OpenURL(const std::string& url);

const Requests& requests();
void ResetRequests();
// Does not take ownership; nullptr: record only.
void SetSystem(System* system);
System* InstalledSystem();

// True for an http or https address without blanks or control characters.
bool IsSafeWebAddress(const std::string& url);

}  // namespace device
