/*
 * Passes vibrations and addresses to the page, dropping durations of zero or less and addresses
 * IsSafeWebAddress refuses.
 */
#include "platform/backend/web/web_system.h"

#include "platform/backend/web/js_bridge.h"

namespace web {

void WebSystem::Vibrate(int milliseconds) {
    if (milliseconds > 0) web_vibrate(milliseconds);
}

void WebSystem::OpenURL(const std::string& url) {
    if (device::IsSafeWebAddress(url)) web_open_url(url.c_str());
}

}  // namespace web
