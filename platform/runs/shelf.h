// Where the kept recordings lie: a few named files, each written whole or not at all. On the
// desktop a folder (FolderShelf), in the browser the page's IndexedDB, in tests memory.
#pragma once

#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace runs {

class Shelf {
public:
    virtual ~Shelf() = default;
    // The names of the files kept, sorted.
    virtual std::vector<std::string> Names() const = 0;
    // A file's size in bytes (0 when there is none).
    virtual uint64_t Size(std::string_view name) const = 0;
    // A file's bytes; false when it is not there or cannot be read.
    virtual bool Read(std::string_view name, std::vector<uint8_t>* bytes) const = 0;
    // Replaces (or makes) a file with `bytes`, whole: a write cut off midway leaves the file
    // as it was. False, with why, when it cannot be written.
    virtual bool Write(std::string_view name, std::span<const uint8_t> bytes, std::string* why) = 0;
    virtual void Remove(std::string_view name) = 0;
};

// A shelf in memory: headless runs and tests.
class MemoryShelf final : public Shelf {
public:
    std::vector<std::string> Names() const override;
    uint64_t Size(std::string_view name) const override;
    bool Read(std::string_view name, std::vector<uint8_t>* bytes) const override;
    bool Write(std::string_view name, std::span<const uint8_t> bytes, std::string* why) override;
    void Remove(std::string_view name) override;

    // The files as they are (tests damage them here).
    std::map<std::string, std::vector<uint8_t>, std::less<>>& files() { return files_; }

private:
    std::map<std::string, std::vector<uint8_t>, std::less<>> files_;
};

}  // namespace runs
