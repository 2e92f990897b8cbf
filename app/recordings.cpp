#include "recordings.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <span>
#include <system_error>
#include <vector>

#include "platform/recording/recorder.h"
#include "platform/replay/replay.h"
#include "recording_file.h"

std::optional<std::string> RecordRunsTo(const std::string& file) {
    std::error_code ec;
    if (std::filesystem::is_directory(file, ec)) return "'" + file + "' is a folder";
    const std::string part = file + ".part";
    {
        std::ofstream probe(part, std::ios::binary | std::ios::trunc);
        if (!probe) return "cannot write '" + file + "': " + std::strerror(errno);
    }
    std::remove(part.c_str());
    replay::Recorder::Listen([file](std::span<const uint8_t> bytes) {
        std::string why;
        if (!WriteWhole(file, bytes, &why))
            std::fprintf(stderr, "spaceshooter: cannot write the recording '%s': %s\n",
                         file.c_str(), why.c_str());
    });
    return std::nullopt;
}

int ReplayFile(const std::string& file) {
    std::vector<uint8_t> bytes;
    if (!ReadRecordingFile(file, bytes)) return kRecordingBadFile;
    const replay::Result r = replay::ReplayHeadless(bytes);
    if (r.outcome == replay::Result::Outcome::BadFile) {
        std::fprintf(stderr, "spaceshooter: cannot replay '%s': %s\n", file.c_str(), r.why.c_str());
        return kRecordingBadFile;
    }
    if (r.outcome == replay::Result::Outcome::Differs)
        std::fprintf(stderr, "spaceshooter: %s\n", r.why.c_str());
    std::printf("replay: %u frames, score %d, stars %d, hashes %u of %u\n", r.frames, r.score,
                r.stars, r.hashesMatched, r.hashesStored);
    return r.outcome == replay::Result::Outcome::Matched ? kRecordingMatched : kRecordingDiffers;
}
