#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "platform/recording/recording.h"

namespace online::test {

// Flies a run with the game's own program, headless: seed `seed`, a finger dragging the ship
// from side to side for `seconds`; returns its recording (empty when the game failed, with why).
std::string fly_run(const std::filesystem::path& folder, int seed, double seconds,
                    std::string* why);

replay::Recording unpack(const std::string& file);
std::string pack(const replay::Recording& recording);

// The recording with each frame's time and touch handed to `change` (frame index, item).
template <typename Change>
std::string with_frames_changed(const std::string& file, Change change) {
    replay::Recording recording = unpack(file);
    std::vector<std::uint8_t> stream;
    replay::StreamWriter writer(stream);
    replay::StreamReader reader(recording.stream);
    replay::Item item;
    std::uint32_t frame = 0;
    recording.end.micros = 0;  // the end block holds the frame times' sum
    while (reader.Next(item)) {
        if (item.tag == replay::Tag::Frame) {
            change(frame++, item);
            recording.end.micros += item.micros;
        }
        writer.Write(item);
    }
    recording.stream = std::move(stream);
    return pack(recording);
}

// A small file that unpacks to far more than a recording may: `packed_bytes` of zlib data.
std::string unpacking_bomb(std::size_t packed_bytes);

}  // namespace online::test
