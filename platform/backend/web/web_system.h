// Device facilities in the browser: vibration through navigator.vibrate where the phone has
// it, and web addresses opened in a new tab (http and https only).
#pragma once

#include "platform/device/device.h"

namespace web {

class WebSystem final : public device::System {
public:
    void Vibrate(int milliseconds) override;
    void OpenURL(const std::string& url) override;
};

}  // namespace web
