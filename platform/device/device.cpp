/*
 * Records each vibration and address request first and then forwards it to the installed system,
 * if there is one, so the record is the same whether or not a device acts on it.
 */
#include "platform/device/device.h"

namespace device {

namespace {
Requests recorded;
System* installed = nullptr;
}  // namespace

void Vibrate(int milliseconds) {
    ++recorded.vibrations;
    recorded.lastVibrationMs = milliseconds;
    if (installed) installed->Vibrate(milliseconds);
}

void OpenURL(const std::string& url) {
    recorded.openedURL = url;
    if (installed) installed->OpenURL(url);
}

const Requests& requests() {
    return recorded;
}

void ResetRequests() {
    recorded = {};
}

void SetSystem(System* system) {
    installed = system;
}

System* InstalledSystem() {
    return installed;
}

bool IsSafeWebAddress(const std::string& url) {
    bool web = url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0;
    if (!web || url.size() > 4096) return false;
    for (char c : url) {
        auto b = static_cast<unsigned char>(c);
        if (b <= 0x20 || b == 0x7F) return false;
    }
    return true;
}

}  // namespace device
