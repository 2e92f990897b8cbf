// The desktop's shelf: one file per recording in a folder (beside the preferences store). A
// write goes to a temporary file first, reaches the disk, and only then takes the file's name,
// so a crash or a full disk midway leaves the old file whole; temporary files left by such a
// write are cleared when the shelf opens.
#pragma once

#include <filesystem>

#include "platform/runs/shelf.h"

namespace runs {

class FolderShelf final : public Shelf {
public:
    // Files larger than this are not read (nothing the game writes comes near it).
    static constexpr uint64_t kLargestFile = 32u << 20;

    explicit FolderShelf(std::filesystem::path folder);

    std::vector<std::string> Names() const override;
    uint64_t Size(std::string_view name) const override;
    bool Read(std::string_view name, std::vector<uint8_t>* bytes) const override;
    bool Write(std::string_view name, std::span<const uint8_t> bytes, std::string* why) override;
    void Remove(std::string_view name) override;

    const std::filesystem::path& folder() const { return folder_; }

private:
    std::filesystem::path folder_;
};

}  // namespace runs
