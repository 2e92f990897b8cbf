// What the page's scripts (and the browser tests) may ask the running game: a field by its
// scenario path, where a control is on the screen, the frame figures, and requests sent through the
// game's own HTTP transport and social login, so a test sees them reach the online server as the
// game sends them.
#include <emscripten/emscripten.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/backend/web/web_app.h"
#include "platform/engine/game_object.h"
#include "platform/net/http.h"
#include "platform/scenario/path.h"
#include "platform/scenario/words.h"
#include "platform/social/social_service.h"
#include "platform/ui/button_spot.h"
#include "platform/ui/rect_transform.h"

namespace {

std::map<int, nlohmann::json> answers;  // probe id -> its outcome, once it came
int nextProbe = 1;

}  // namespace

// A field of the running game by its scenario path ("Player.x", "GameManager.score"), as
// the scenario runner prints it; empty when the path names nothing readable.
extern "C" EMSCRIPTEN_KEEPALIVE const char* web_read_field(const char* path) {
    static std::string text;
    text.clear();
    if (!web::RunningApp() || !path) return text.c_str();
    scenario::Resolved r = scenario::Resolve(path);
    scenario::Value v;
    std::string error;
    if (r.error.empty() && scenario::Read(r.place, v, error)) text = scenario::Format(v);
    return text.c_str();
}

// The frame figures since the last reset, as JSON (for the page's measurements).
extern "C" EMSCRIPTEN_KEEPALIVE const char* web_frame_figures(int reset) {
    static char text[256];
    web::App* app = web::RunningApp();
    if (!app) return "{}";
    web::FrameFigures& f = app->figures();
    std::snprintf(text, sizeof text,
                  "{\"frames\":%d,\"frameMs\":%.4f,\"workMs\":%.4f,\"simMs\":%.4f,"
                  "\"drawListMs\":%.4f,\"renderMs\":%.4f,\"drawingRatio\":%.4f}",
                  f.frames, f.frameSeconds * 1e3, f.workSeconds * 1e3, f.simSeconds * 1e3,
                  f.drawListSeconds * 1e3, f.renderSeconds * 1e3, app->drawingRatio());
    if (reset) f = {};
    return text;
}

// A GET through the game's transport; its outcome is read with web_probe_answer(id).
extern "C" EMSCRIPTEN_KEEPALIVE int web_probe_get(const char* url) {
    const int id = nextProbe++;
    net::Current().Get(url ? url : "",
                       [id](bool ok, const std::string& body, const std::string& error) {
                           answers[id] = {{"ok", ok}, {"body", body}, {"error", error}};
                       });
    return id;
}

// A login through the game's social service (the online server's /social/login).
extern "C" EMSCRIPTEN_KEEPALIVE int web_probe_login() {
    const int id = nextProbe++;
    social::Current().LogInWithReadPermissions(
        {"public_profile"}, [id](const social::LoginResult& result) {
            auto token = social::Current().CurrentAccessToken();
            answers[id] = {{"ok", result.error.empty() && token.has_value()},
                           {"userId", token ? token->userId : ""},
                           {"error", result.error}};
        });
    return id;
}

// The outcome of a probe as JSON, "" while it has not come (answers come between frames).
extern "C" EMSCRIPTEN_KEEPALIVE const char* web_probe_answer(int id) {
    static std::string text;
    auto it = answers.find(id);
    text = it == answers.end()
               ? ""
               : it->second.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    return text.c_str();
}

// Where the first shown object named `name` is on the game's 1080x1920 canvas, as JSON
// {"x","y","w","h"} (its rectangle's centre and size, origin bottom-left), so that a test taps
// a control where the player sees it; "" when no such object is shown.
extern "C" EMSCRIPTEN_KEEPALIVE const char* web_probe_where(const char* name) {
    static std::string text;
    text.clear();
    if (!web::RunningApp() || !name) return text.c_str();
    for (const engine::GameObject* o : web::RunningApp()->world().objects()) {
        if (!o || o->name != name || !o->activeInHierarchy()) continue;
        const auto* rect = o->GetComponent<ui::RectTransform>();
        if (!rect) continue;
        const ui::Rect r = rect->CanvasRect();
        text = nlohmann::json{{"x", r.x + r.w / 2}, {"y", r.y + r.h / 2}, {"w", r.w}, {"h", r.h}}
                   .dump();
        break;
    }
    return text.c_str();
}

// Runs an operation without arguments by its scenario path ("LeaderboardDatabase.DownlaodScores"),
// as a scenario's `call` line does; returns 0, or -1 when there is no such operation.
extern "C" EMSCRIPTEN_KEEPALIVE int web_probe_call(const char* path) {
    if (!web::RunningApp() || !path) return -1;
    const std::string text = path;
    const size_t dot = text.rfind('.');
    if (dot == std::string::npos) return -1;
    scenario::Resolved r = scenario::Resolve(text.substr(0, dot));
    engine::Component* c = r.place.component;
    if (!r.error.empty() || r.place.kind != scenario::Place::Kind::Component || !c) return -1;
    const auto* method = c->Class().Method(text.substr(dot + 1));
    return method && method->invoke(c, {}).empty() ? 0 : -1;
}

// Sets a field of the running game by its scenario path, as a scenario's `set` line does
// (tests bring the game where they need it); returns 0, or -1 when it could not.
extern "C" EMSCRIPTEN_KEEPALIVE int web_probe_set(const char* path, const char* value) {
    if (!web::RunningApp() || !path || !value) return -1;
    scenario::Resolved r = scenario::Resolve(path);
    if (!r.error.empty()) return -1;
    return scenario::Write(r.place, scenario::Word{value, false}).empty() ? 0 : -1;
}

// Where the page may show its full-screen button: the scene's free button spot, as JSON
// {"x","y","w","h"} in CSS pixels of the page (top-left corner and size); "" when the scene
// keeps no spot free just now.
extern "C" EMSCRIPTEN_KEEPALIVE const char* web_button_spot() {
    static std::string text;
    text.clear();
    web::App* app = web::RunningApp();
    float x0, y0, x1, y1;
    if (!app || !ui::FreeButtonSpot(app->world(), app->layout(), x0, y0, x1, y1)) return "";
    const double k = app->cssPerPixel();
    text = nlohmann::json{{"x", x0 * k}, {"y", y0 * k}, {"w", (x1 - x0) * k}, {"h", (y1 - y0) * k}}
               .dump();
    return text.c_str();
}
