/*
 * Loads a recording into memory and replaces files in one step. Reading compares the size on disk
 * with the limit before loading anything; writing fills a sibling ending in .part and renames it
 * over the target once the stream has closed without error. Read failures are printed here, while
 * write failures go back as text in `why`.
 */
#include "recording_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "platform/recording/recording.h"

bool ReadRecordingFile(const std::string& file, std::vector<uint8_t>& bytes) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "spaceshooter: cannot read the recording '%s': %s\n", file.c_str(),
                     std::strerror(errno));
        return false;
    }
    // A file larger than any recording's packed form is refused before it is read in (packing
    // never grows the contents by more than a little).
    std::error_code ec;
    const auto size = std::filesystem::file_size(file, ec);
    // When the size cannot be had, file_size returns the largest value of its type, so `ec` is
    // tested first.
    if (!ec && size > replay::kMaxUnpackedBytes + replay::kMaxUnpackedBytes / 256) {
        std::fprintf(stderr, "spaceshooter: '%s' is not a recording: it is too large\n",
                     file.c_str());
        return false;
    }
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

bool WriteWhole(const std::string& file, std::span<const uint8_t> bytes, std::string* why) {
    const std::string part = file + ".part";
    {
        std::ofstream out(part, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
        // Closing flushes what is still buffered, so the check below also catches a late write
        // error.
        out.close();
        if (!out) {
            *why = std::strerror(errno);
            std::remove(part.c_str());
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(part, file, ec);
    if (ec) {
        *why = ec.message();
        std::remove(part.c_str());
        return false;
    }
    return true;
}
