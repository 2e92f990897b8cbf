/*
 * Turns the bytes of a recording into the WorkerSummary that the checks work on, or into the
 * reader's reason for refusing it, taking most figures from the stored summary but the longest
 * frame time from a walk through the unpacked stream.
 */
#include "runs/upload_reader.h"

#include <algorithm>
#include <cstdint>
#include <span>

#include "platform/recording/recording.h"
#include "platform/replay/replay.h"

namespace online {

std::variant<WorkerSummary, std::string> read_upload(std::string_view recording) {
    const std::span<const std::uint8_t> bytes(
        reinterpret_cast<const std::uint8_t*>(recording.data()), recording.size());
    replay::Summary summary;
    std::string why;
    if (!replay::ReadSummary(bytes, &summary, &why)) return why;
    // The frames' own times, as recorded before the game's cap, and how the run was seeded.
    replay::Recording unpacked;
    if (!replay::Unpack(bytes, &unpacked, &why)) return why;
    replay::StreamReader stream(unpacked.stream);
    replay::Item item;
    std::uint32_t longest_micros = 0;
    while (stream.Next(item)) {
        if (item.tag == replay::Tag::Frame) longest_micros = std::max(longest_micros, item.micros);
    }
    WorkerSummary out;
    out.seed = summary.seed;
    out.seeded = unpacked.start.runSeeded;
    out.frames = summary.frames;
    out.seconds = summary.seconds;
    // A frame of 333,334 microseconds becomes 0.333334 s, over 1/3 s but within the microsecond
    // that refuse_before_flight allows.
    out.longest_frame = static_cast<double>(longest_micros) / 1e6;
    out.score = summary.score;
    out.stars = summary.stars;
    out.ticket = summary.ticket;
    return out;
}

}  // namespace online
