// The runs the browser keeps: the recorder's finished runs go to a run library (the last 20 and
// the best, within 20 MB) whose shelf is the page's IndexedDB (page/runs.js: a database of its
// own beside the preferences'). The shelf's files are read before the game starts and kept
// in memory; each change goes to IndexedDB at once, the changes of one moment in one
// transaction, so a tab closed midway keeps either the old files or the new ones whole.
//
// A phone may close a hidden page without notice: as the page is hidden (or goes away), the
// run under way is kept as it stands, complete up to its last frame, as the unfinished run.
// When that run ends in the game its whole recording replaces it; when the page was closed
// first, the next visit keeps the unfinished run as a finished one.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/runs/run_library.h"
#include "platform/runs/shelf.h"

namespace web {

// The page's IndexedDB as a shelf: reads from memory, writes through to the page.
class WebShelf final : public runs::Shelf {
public:
    // Takes over the files the page read from IndexedDB.
    WebShelf();

    std::vector<std::string> Names() const override { return memory_.Names(); }
    uint64_t Size(std::string_view name) const override { return memory_.Size(name); }
    bool Read(std::string_view name, std::vector<uint8_t>* bytes) const override {
        return memory_.Read(name, bytes);
    }
    bool Write(std::string_view name, std::span<const uint8_t> bytes, std::string* why) override;
    void Remove(std::string_view name) override;

    // One file read by the page (called back while the shelf is made).
    void Take(std::string_view name, std::span<const uint8_t> bytes);

private:
    runs::MemoryShelf memory_;
};

class WebRuns {
public:
    static constexpr const char* kUnfinishedName = "unfinished.rec";

    // Opens the shelf, keeps an unfinished run a closed page left, and keeps every run
    // recorded from now on.
    WebRuns();
    ~WebRuns();
    WebRuns(const WebRuns&) = delete;
    WebRuns& operator=(const WebRuns&) = delete;

    // The page is hidden or goes away: the run under way is kept as it stands.
    void KeepRunSoFar();

private:
    void Finished(std::span<const uint8_t> recording);

    WebShelf shelf_;
    runs::RunLibrary library_{shelf_};
    int listener_ = -1;
};

}  // namespace web
