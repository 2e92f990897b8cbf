/*
 * Keeps named files in a sorted map in memory, so names come out in order and a write replaces the
 * whole entry.
 */
#include "platform/runs/shelf.h"

namespace runs {

std::vector<std::string> MemoryShelf::Names() const {
    std::vector<std::string> names;
    for (const auto& [name, bytes] : files_) names.push_back(name);
    return names;
}

uint64_t MemoryShelf::Size(std::string_view name) const {
    auto it = files_.find(name);
    return it == files_.end() ? 0 : it->second.size();
}

bool MemoryShelf::Read(std::string_view name, std::vector<uint8_t>* bytes) const {
    auto it = files_.find(name);
    if (it == files_.end()) return false;
    *bytes = it->second;
    return true;
}

bool MemoryShelf::Write(std::string_view name, std::span<const uint8_t> bytes, std::string*) {
    // The index makes a missing entry, and assign drops the old bytes, so a shorter file leaves no
    // tail.
    files_[std::string(name)].assign(bytes.begin(), bytes.end());
    return true;
}

void MemoryShelf::Remove(std::string_view name) {
    if (auto it = files_.find(name); it != files_.end()) files_.erase(it);
}

}  // namespace runs
