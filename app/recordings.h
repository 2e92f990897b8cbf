// The command line's recordings: --record FILE keeps the session's latest run there,
// --replay FILE plays a recording again headless, and --replay FILE --to-scenario OUT writes
// it as a scenario (the window's replay view is in watch_file.h).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// Writes every run recorded from now on to `file` (each replacing the one before, in whole).
// Nothing when the file cannot be written: the reason is returned.
std::optional<std::string> RecordRunsTo(const std::string& file);

// Plays the recording headless, as fast as it can, and prints its last line
//   replay: N frames, score S, stars T, hashes M of M
// Exit 0 when every stored hash matched, 3 when one did not (the first frame that differs
// is said), 2 for a file that cannot be played.
int ReplayFile(const std::string& file);

// The recording's bytes; false, having said why on stderr, for a file that cannot be read or
// is too large to be one.
bool ReadRecordingFile(const std::string& file, std::vector<uint8_t>& bytes);

// Converts the recording into a scenario file the runner plays exactly (see
// platform/replay/to_scenario.h) and prints "to-scenario: N frames written to OUT". Exit 0,
// or 3 when the replay behind its expectations differs from the recording (the file is
// written all the same), 2 for a recording that cannot be played or a file not written.
int ReplayToScenario(const std::string& file, const std::string& scenarioFile);
