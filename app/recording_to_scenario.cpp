// --replay FILE --to-scenario OUT: the recording written as a scenario file.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/replay/to_scenario.h"
#include "recording_file.h"
#include "recordings.h"

// Both the input and the output can fail with kRecordingBadFile; stderr tells which. The source's
// file name goes to the conversion without its folders.
int ReplayToScenario(const std::string& file, const std::string& scenarioFile) {
    std::vector<uint8_t> bytes;
    if (!ReadRecordingFile(file, bytes)) return kRecordingBadFile;
    replay::Conversion c;
    if (!replay::ToScenario(bytes, std::filesystem::path(file).filename().string(), &c)) {
        std::fprintf(stderr, "spaceshooter: cannot convert '%s': %s\n", file.c_str(),
                     c.why.c_str());
        return kRecordingBadFile;
    }
    std::string why;
    // Only a view into `c.scenario`, so `c` has to outlive the write.
    const auto* text = reinterpret_cast<const uint8_t*>(c.scenario.data());
    if (!WriteWhole(scenarioFile, {text, c.scenario.size()}, &why)) {
        std::fprintf(stderr, "spaceshooter: cannot write '%s': %s\n", scenarioFile.c_str(),
                     why.c_str());
        return kRecordingBadFile;
    }
    // After a successful conversion `why` may still hold a remark, which goes to stderr and leaves
    // the exit code alone; that depends on `matched`.
    if (!c.why.empty()) std::fprintf(stderr, "spaceshooter: %s\n", c.why.c_str());
    std::printf("to-scenario: %u frames written to %s%s\n", c.frames, scenarioFile.c_str(),
                c.matched ? "" : " (the replay differs from the recording)");
    return c.matched ? kRecordingMatched : kRecordingDiffers;
}
