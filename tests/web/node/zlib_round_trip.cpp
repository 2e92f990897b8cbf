// The browser build's zlib (compiled from Debian's source by scripts/web), run under Node.js:
// data packed and unpacked again comes back byte for byte, a damaged stream is refused, and
// the version is the desktop's (a recording packed on one unpacks on the other).
#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

bool RoundTrip(const std::vector<uint8_t>& data, const char* what) {
    uLongf packedSize = compressBound(data.size());
    std::vector<uint8_t> packed(packedSize);
    if (compress2(packed.data(), &packedSize, data.data(), data.size(), Z_BEST_COMPRESSION) !=
        Z_OK) {
        std::printf("zlib: %s: compress2 failed\n", what);
        return false;
    }
    std::vector<uint8_t> unpacked(data.size() + 1);
    uLongf unpackedSize = unpacked.size();
    int status = uncompress(unpacked.data(), &unpackedSize, packed.data(), packedSize);
    if (status != Z_OK || unpackedSize != data.size() ||
        !std::equal(data.begin(), data.end(), unpacked.begin())) {
        std::printf("zlib: %s: did not come back (status %d, %lu of %zu bytes)\n", what, status,
                    static_cast<unsigned long>(unpackedSize), data.size());
        return false;
    }
    // One byte of the packed stream changed: zlib's check value refuses it.
    packed[packedSize / 2] ^= 0x5A;
    unpackedSize = unpacked.size();
    if (uncompress(unpacked.data(), &unpackedSize, packed.data(), packedSize) == Z_OK) {
        std::printf("zlib: %s: a damaged stream was taken\n", what);
        return false;
    }
    std::printf("zlib: %s: %zu bytes packed to %lu and back\n", what, data.size(),
                static_cast<unsigned long>(packedSize));
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    // Frames of a run look like this: small records, mostly alike.
    std::vector<uint8_t> frames;
    for (uint32_t i = 0; i < 20000; ++i) {
        const uint8_t record[] = {0x41, 0x0F, static_cast<uint8_t>(i & 3),
                                  0,    1,    static_cast<uint8_t>((i / 7) & 0xFF)};
        frames.insert(frames.end(), record, record + sizeof record);
    }
    // And data that does not pack (a generator's output).
    std::vector<uint8_t> noise(65536);
    uint32_t state = 12345;
    for (uint8_t& b : noise) {
        state = state * 1664525u + 1013904223u;
        b = static_cast<uint8_t>(state >> 24);
    }
    bool ok = RoundTrip(frames, "frames") && RoundTrip(noise, "noise") && RoundTrip({}, "empty");
    if (argc > 1 && std::strcmp(zlibVersion(), argv[1]) != 0) {
        std::printf("zlib: version %s, the desktop has %s\n", zlibVersion(), argv[1]);
        ok = false;
    }
    return ok ? 0 : 1;
}
