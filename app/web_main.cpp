// main() of the browser build: the game's services as the browser offers them, the page's
// events routed to the app, and the animation-frame loop. The page's scripts reach the game
// through the exported web_* functions below (see page/index.html).
#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/ads/house_ads.h"
#include "platform/audio/audio_clip.h"
#include "platform/backend/sdl/sdl_app.h"
#include "platform/backend/web/js_bridge.h"
#include "platform/backend/web/web_app.h"
#include "platform/backend/web/web_http.h"
#include "platform/backend/web/web_system.h"
#include "platform/device/device.h"
#include "platform/engine/log.h"
#include "platform/engine/random.h"
#include "platform/input/text_input.h"
#include "platform/net/http.h"
#include "platform/prefs/current.h"
#include "platform/social/login_prompt.h"
#include "platform/social/server_social.h"
#include "scenes/scenes.h"
#include "services/leaderboard_database.h"
#include "services/online_settings.h"

namespace {

// Where the online login's code looks for this device's secret and the name it logged in
// with last (in memory; both kept in IndexedDB).
constexpr const char* kSecretFile = "/home/web_user/.local/share/spaceshooter/device_secret";
constexpr const char* kNameFile = "/home/web_user/.local/share/spaceshooter/social_name";

std::unique_ptr<web::App> app;

std::string TakeText(char* text) {
    std::string s = text ? text : "";
    std::free(text);
    return s;
}

void WriteFile(const char* file, const std::string& text) {
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(file).parent_path(), ec);
    std::ofstream(file, std::ios::binary) << text;
}

std::string ReadLine(const char* file) {
    std::ifstream in(file, std::ios::binary);
    std::string line;
    if (in) std::getline(in, line);
    return line;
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
    WriteFile(kSecretFile, secret + '\n');
}

// The name this device logged in with last comes back from IndexedDB, so that a later visit
// logs in again without asking (as the desktop keeps it in a file).
std::string keptName;

void LaySocialName() {
    keptName = TakeText(web_social_name());
    if (social::IsUsableDisplayName(keptName)) WriteFile(kNameFile, keptName + "\n");
}

// After a login the name that worked is in the login's file: kept in IndexedDB when it is new.
void KeepSocialName() {
    static bool loggedIn = false;
    const bool now = social::Current().IsLoggedIn();
    if (now && !loggedIn) {
        const std::string name = ReadLine(kNameFile);
        if (social::IsUsableDisplayName(name) && name != keptName) {
            keptName = name;
            web_keep_social_name(name.c_str());
        }
    }
    loggedIn = now;
}

// The board's address and codes as the page's server gave them (page/online.js); the page's
// own address for webURL. Without them (a page served some other way, or opened from a file)
// the board stays offline, as on the desktop without a server. The codes are never printed.
void ApplyPageOnlineSettings() {
    const std::string text = TakeText(web_online_settings());
    std::map<std::string, std::string> values;
    const auto json = nlohmann::json::parse(text, nullptr, false);
    if (json.is_object())
        for (const auto& [key, value] : json.items())
            if (value.is_string()) values[key] = value.get<std::string>();
    if (values.empty()) {
        std::fprintf(stderr,
                     "spaceshooter: the page's server gave no board settings "
                     "(online-settings.json): the board stays offline\n");
        ApplyOnlineSettings({});
        return;
    }
    std::vector<std::string> notes;
    ApplyOnlineSettings(ReadOnlineSettings(values, &notes));
    for (const std::string& note : notes) std::fprintf(stderr, "spaceshooter: %s\n", note.c_str());
}

// The social service of the board's server; without a board, the page's own server.
std::string SocialBaseUrl() {
    if (!LeaderboardDatabase::webURL.empty())
        return SocialServiceAddress(LeaderboardDatabase::webURL);
    std::string url = TakeText(web_online_base_url());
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
    // While the game takes text, the keys type (a "p" is no pause, WASD do not steer); the
    // keys that type nothing are the browser's meanwhile.
    if (input::TextInput::wanted() && type == EMSCRIPTEN_EVENT_KEYDOWN && !e->ctrlKey &&
        !e->altKey && !e->metaKey) {
        if (!app->TypeKey(e->key, e->repeat != 0)) return EM_FALSE;
        return std::string_view(e->key) != "Escape";  // Escape still leaves full screen
    }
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
    KeepSocialName();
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

// The page goes away (page/runs.js).
extern "C" EMSCRIPTEN_KEEPALIVE void web_page_leaving() {
    if (app) app->PageLeaving();
}

int main() {
    RegisterScenes();
    engine::Random::SeedEachRun(true);
    engine::Debug::sink = [](std::string_view line) {
        std::fwrite(line.data(), 1, line.size(), stdout);
        std::fputc('\n', stdout);
    };
    // The services of the browser game; they live as long as the page.
    static web::WebHttp http;
    net::SetCurrent(&http);
    static ads::HouseAds adverts;
    ads::SetCurrent(&adverts);
    ApplyPageOnlineSettings();
    LayDeviceSecret();
    LaySocialName();
    social::ServerSocialOptions socialOptions;
    socialOptions.baseUrl = SocialBaseUrl();
    socialOptions.displayName = "Pilot";
    socialOptions.secretFile = kSecretFile;
    socialOptions.nameFile = kNameFile;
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
