/*
 * Moves recordings from the recorder through the run library to a shelf held in memory and
 * mirrored to the page. The shelf is filled through web_runs_take before the library is built on
 * it, so reads need no call to the page. KeepRunSoFar writes a partial run straight to the shelf,
 * past the library.
 */
#include "platform/backend/web/web_runs.h"

#include <emscripten/emscripten.h>

#include "platform/backend/web/js_bridge.h"
#include "platform/engine/log.h"
#include "platform/recording/recorder.h"

namespace web {

namespace {
WebShelf* loading = nullptr;  // the shelf taking the page's files
}  // namespace

WebShelf::WebShelf() {
    // web_runs_take finds its shelf through this pointer, so files must arrive before
    // web_runs_read_all returns.
    loading = this;
    web_runs_read_all();
    loading = nullptr;
}

void WebShelf::Take(std::string_view name, std::span<const uint8_t> bytes) {
    memory_.Write(name, bytes, nullptr);
}

bool WebShelf::Write(std::string_view name, std::span<const uint8_t> bytes, std::string* why) {
    // Memory goes first: a write it refuses never reaches the page.
    if (!memory_.Write(name, bytes, why)) return false;
    web_runs_put(std::string(name).c_str(), bytes.data(), bytes.size());
    return true;
}

void WebShelf::Remove(std::string_view name) {
    memory_.Remove(name);
    web_runs_remove(std::string(name).c_str());
}

WebRuns::WebRuns() {
    std::vector<uint8_t> unfinished;
    if (shelf_.Read(kUnfinishedName, &unfinished)) {
        std::string why;
        if (!library_.Keep(unfinished, &why))
            engine::Debug::Log("The run left unfinished was not kept: " + why);
        // Removed even when the library refused it, or the next visit would try the same recording
        // again.
        shelf_.Remove(kUnfinishedName);
    }
    runs::SetCurrent(&library_);
    listener_ = replay::Recorder::Listen(
        [this](std::span<const uint8_t> recording) { Finished(recording); });
}

WebRuns::~WebRuns() {
    replay::Recorder::StopListening(listener_);
    if (runs::Current() == &library_) runs::SetCurrent(nullptr);
}

void WebRuns::Finished(std::span<const uint8_t> recording) {
    // In the same IndexedDB transaction as the run's own files: the page never holds both.
    std::string why;
    if (!library_.Keep(recording, &why)) engine::Debug::Log("Run not kept: " + why);
    shelf_.Remove(kUnfinishedName);
}

void WebRuns::KeepRunSoFar() {
    const std::vector<uint8_t> soFar = replay::Recorder::PackActiveSoFar();
    // With nothing packed, an unfinished file already on the shelf stays.
    if (soFar.empty()) return;
    std::string why;
    if (!shelf_.Write(kUnfinishedName, soFar, &why))
        engine::Debug::Log("The run under way was not kept: " + why);
}

}  // namespace web

extern "C" EMSCRIPTEN_KEEPALIVE void web_runs_take(const char* name, const uint8_t* bytes,
                                                   size_t length) {
    // Null bytes are accepted only for an empty file.
    if (!web::loading || !name || (!bytes && length > 0)) return;
    web::loading->Take(name, std::span<const uint8_t>(bytes, length));
}
