// main() of the browser build: the game's services as the browser offers them, the page's
// events routed to the app, and the animation-frame loop. The page's scripts reach the game
// through the exported web_* functions below (see page/index.html).
#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>

#include "platform/ads/house_ads.h"
#include "platform/audio/audio_clip.h"
#include "platform/backend/sdl/sdl_app.h"
#include "platform/backend/web/js_bridge.h"
#include "platform/backend/web/web_app.h"
#include "platform/backend/web/web_http.h"
#include "platform/backend/web/web_system.h"
#include "platform/device/device.h"
#include "platform/engine/log.h"
#include "platform/net/http.h"
#include "platform/prefs/current.h"
#include "platform/social/server_social.h"
#include "scenes/scenes.h"

namespace {

// Where the online login's code looks for this device's secret (in memory; kept in IndexedDB).
constexpr const char* kSecretFile = "/home/web_user/.local/share/spaceshooter/device_secret";

std::unique_ptr<web::App> app;

std::string TakeText(char* text) {
    std::string s = text ? text : "";
    std::free(text);
    return s;
}

// The device's secret lives in IndexedDB; the login reads it from its file, laid here.
void LayDeviceSecret() {
    std::string secret = TakeText(web_device_secret());
    if (secret.size() < 32) {
        std::random_device device;  // crypto.getRandomValues in the browser
        static constexpr char kHex[] = "0123456789abcdef";
        secret.clear();
        for (int i = 0; i < 32; ++i) {
            unsigned v = device() & 0xFF;
            secret += kHex[v >> 4];
            secret += kHex[v & 0xF];
        }
        web_keep_device_secret(secret.c_str());
    }
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(kSecretFile).parent_path(), ec);
    std::ofstream(kSecretFile, std::ios::binary) << secret << '\n';
}

std::string OnlineBaseUrl() {
    std::string url = TakeText(web_online_base_url());
    if (url.rfind("http://", 0) != 0 && url.rfind("https://", 0) != 0)
        url = "http://127.0.0.1:8080";  // a page opened from a file
    while (url.size() > 1 && url.back() == '/') url.pop_back();
    return url;
}

EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* e, void*) {
    for (int i = 0; i < e->numTouches; ++i) {
        const EmscriptenTouchPoint& t = e->touches[i];
        if (!t.isChanged) continue;
        const double x = static_cast<double>(t.targetX), y = static_cast<double>(t.targetY);
        switch (type) {
            case EMSCRIPTEN_EVENT_TOUCHSTART:
                app->PointerDown(t.identifier, x, y);
                break;
            case EMSCRIPTEN_EVENT_TOUCHMOVE:
                app->PointerMove(t.identifier, x, y);
                break;
            case EMSCRIPTEN_EVENT_TOUCHEND:
                app->PointerUp(t.identifier, x, y, false);
                break;
            default:
                app->PointerUp(t.identifier, x, y, true);
                break;
        }
    }
    return EM_TRUE;  // no scrolling, zooming, nor mouse events made up from the touch
}

constexpr long kMouse = -1;

EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* e, void*) {
    // The canvas fills the page from its top-left corner: page and canvas points agree.
    const double x = static_cast<double>(e->clientX), y = static_cast<double>(e->clientY);
    switch (type) {
        case EMSCRIPTEN_EVENT_MOUSEDOWN:
            if (e->button == 0) app->PointerDown(kMouse, x, y);
            break;
        case EMSCRIPTEN_EVENT_MOUSEMOVE:
            app->PointerMove(kMouse, x, y);
            break;
        case EMSCRIPTEN_EVENT_MOUSEUP:
            if (e->button == 0) app->PointerUp(kMouse, x, y, false);
            break;
        default:
            break;
    }
    return EM_FALSE;
}

EM_BOOL OnKey(int type, const EmscriptenKeyboardEvent* e, void*) {
    const std::string code = e->code;
    static constexpr const char* kGameKeys[] = {"ArrowLeft", "ArrowRight", "ArrowUp", "ArrowDown",
                                                "KeyA",      "KeyD",       "KeyW",    "KeyS",
                                                "KeyP",      "Escape"};
    bool game = false;
    for (const char* k : kGameKeys) game = game || code == k;
    if (!game || e->ctrlKey || e->altKey || e->metaKey) return EM_FALSE;
    app->Key(code, type == EMSCRIPTEN_EVENT_KEYDOWN);
    return code != "Escape";  // Escape still leaves full screen
}

EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* e, void*) {
    app->PageHidden(e->hidden != 0);
    return EM_FALSE;
}

EM_BOOL OnFocus(int type, const EmscriptenFocusEvent*, void*) {
    app->PageFocused(type == EMSCRIPTEN_EVENT_FOCUS);
    return EM_FALSE;
}

void ListenToThePage() {
    const char* canvas = "#canvas";
    emscripten_set_touchstart_callback(canvas, nullptr, EM_FALSE, OnTouch);
    emscripten_set_touchmove_callback(canvas, nullptr, EM_FALSE, OnTouch);
    emscripten_set_touchend_callback(canvas, nullptr, EM_FALSE, OnTouch);
    emscripten_set_touchcancel_callback(canvas, nullptr, EM_FALSE, OnTouch);
    // Down on the canvas; moves and the release anywhere, so a drag may leave the canvas.
    emscripten_set_mousedown_callback(canvas, nullptr, EM_FALSE, OnMouse);
    emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, OnMouse);
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, OnMouse);
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, OnKey);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, OnKey);
    emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, OnVisibility);
    emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, OnFocus);
    emscripten_set_focus_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, OnFocus);
}

void Frame() {
    app->Step();
}

}  // namespace

web::App* web::RunningApp() {
    return app.get();
}

// ---- called by the page -------------------------------------------------------------------

// The player's tap on "Tap to play" (inside the tap's event, so that sound may start).
extern "C" EMSCRIPTEN_KEEPALIVE void web_start() {
    if (app) app->Start();
}

int main() {
    RegisterScenes();
    engine::Debug::sink = [](std::string_view line) {
        std::fwrite(line.data(), 1, line.size(), stdout);
        std::fputc('\n', stdout);
    };
    // The services of the browser game; they live as long as the page.
    static web::WebHttp http;
    net::SetCurrent(&http);
    static ads::HouseAds adverts;
    ads::SetCurrent(&adverts);
    LayDeviceSecret();
    social::ServerSocialOptions socialOptions;
    socialOptions.baseUrl = OnlineBaseUrl();
    socialOptions.displayName = "Pilot";
    socialOptions.secretFile = kSecretFile;
    static social::ServerSocial socialNetwork(socialOptions);
    social::SetCurrent(&socialNetwork);
    static web::WebSystem system;
    device::SetSystem(&system);

    // The tab's icon is the game's own, drawn as the desktop draws it.
    if (sdl::WriteIcon("/tmp/icon.png", 192)) web_set_icon("/tmp/icon.png");
    emscripten_set_window_title("Space Shooter");

    app = std::make_unique<web::App>();
    const std::string scene = engine::World::FindScene("MainMenu") ? "MainMenu" : "SampleScene";
    if (!app->Init(scene)) return 1;
    ListenToThePage();
    web_audio_open(audio::kSampleRate);
    web_show_start_prompt(1);
    emscripten_set_main_loop(Frame, 0, false);
    return 0;
}
