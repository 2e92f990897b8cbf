// The files of the command line's recording options: a recording read in whole, a file
// written in whole, and the options' exit codes.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

inline constexpr int kRecordingMatched = 0;
inline constexpr int kRecordingBadFile = 2;
inline constexpr int kRecordingDiffers = 3;

// The recording's bytes; false, having said why on standard error, for a file that cannot be
// read or is larger than any recording.
bool ReadRecordingFile(const std::string& file, std::vector<uint8_t>& bytes);

// Written beside the file and renamed over it, so that the file is always whole.
bool WriteWhole(const std::string& file, std::span<const uint8_t> bytes, std::string* why);
