#include "platform/backend/web/web_store.h"

#include <emscripten/emscripten.h>

#include <string>

#include "platform/backend/web/js_bridge.h"

namespace web {

namespace {
WebStore* loading = nullptr;  // the store taking the page's records
}  // namespace

WebStore::WebStore() {
    loading = this;
    web_store_read_all();
    loading = nullptr;
    if (web_store_keeping() == 0) {
        health_.lastTrouble = prefs::NextTroubleNumber();
        health_.degraded = true;
        health_.notice = "Progress cannot be saved this time: this browser keeps no site data.";
    }
}

void WebStore::Take(std::string_view key, prefs::Value value) {
    table_.PutValue(key, std::move(value));
}

// Only changed values are sent: the game writes the same value often (every frame, at times).
void WebStore::SetInt(std::string_view key, int32_t v) {
    if (table_.PutInt(key, v)) web_store_put_int(std::string(key).c_str(), v);
}

void WebStore::SetFloat(std::string_view key, float v) {
    if (table_.PutFloat(key, v)) web_store_put_float(std::string(key).c_str(), v);
}

void WebStore::SetString(std::string_view key, std::string_view v) {
    if (table_.PutText(key, v))
        web_store_put_text(std::string(key).c_str(), std::string(v).c_str());
}

void WebStore::Clear() {
    table_.Clear();
    web_store_clear();
}

}  // namespace web

extern "C" EMSCRIPTEN_KEEPALIVE void web_store_take(const char* key, int type, int32_t i, float f,
                                                    const char* text) {
    if (!web::loading || !key) return;
    switch (type) {
        case 0:
            web::loading->Take(key, prefs::Value(std::in_place_type<int32_t>, i));
            break;
        case 1:
            web::loading->Take(key, prefs::Value(std::in_place_type<float>, f));
            break;
        case 2:
            web::loading->Take(key,
                               prefs::Value(std::in_place_type<std::string>, text ? text : ""));
            break;
        default:
            break;  // a record of a kind this version does not know: left alone
    }
}
