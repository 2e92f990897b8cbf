/*
 * Makes recording files as byte strings for tests, in three ways: by running the game on a script
 * written here, by converting between file bytes and a replay::Recording, and by forging a file
 * that inflates far beyond its size. unpack() and pack() are the two halves that
 * with_frames_changed() in the header puts around its edit of the frames, and the forged file
 * starts from pack() of an empty recording.
 */
#include "support/recorded_runs.h"

#include <zlib.h>

#include <fstream>
#include <iterator>
#include <stdexcept>

#include "support/child_process.h"

namespace online::test {

std::string fly_run(const std::filesystem::path& folder, int seed, double seconds,
                    std::string* why) {
    const std::filesystem::path scenario = folder / ("fly-" + std::to_string(seed) + ".scn");
    const std::filesystem::path recording = folder / ("fly-" + std::to_string(seed) + ".rec");
    {
        // The finger sweeps the ship from side to side, a new place every half second.
        std::ofstream out(scenario);
        out << "seed " << seed << "\nload SampleScene\ntouch began 540 400\nframe 1\n";
        // Two steps a second, the fraction cut off: 1.8 seconds gives 3 steps, 0.4 seconds gives
        // none.
        const int steps = static_cast<int>(seconds * 2);
        for (int i = 0; i < steps; ++i) {
            // The remainders keep x in 200..899 and y in 300..799. At i = 6, 822 % 700 puts x at
            // 322.
            out << "touch moved " << 200 + (i * 137) % 700 << " " << 300 + (i * 71) % 500
                << "\nframe 30\n";
        }
        out << "touch ended 540 400\nframe 1\n";
    }
    // The block above closed the stream, so the whole script is on disk before the game opens it.
    std::string err;
    const int code = run_program(
        {GAME_EXECUTABLE, "--scenario", scenario.string(), "--record", recording.string()}, nullptr,
        &err);
    if (code != 0) {
        if (why) *why = "the game exited " + std::to_string(code) + ": " + err;
        return {};
    }
    std::ifstream in(recording, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

replay::Recording unpack(const std::string& file) {
    replay::Recording recording;
    std::string why;
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(file.data());
    // Test code has no use for a half-read recording, so a refusal becomes an exception that
    // carries the reader's reason.
    if (!replay::UnpackAnyVersion({bytes, file.size()}, &recording, &why)) {
        throw std::runtime_error("not a recording: " + why);
    }
    return recording;
}

std::string pack(const replay::Recording& recording) {
    const std::vector<std::uint8_t> file = replay::Pack(recording);
    return std::string(file.begin(), file.end());
}

std::string unpacking_bomb(std::size_t packed_bytes) {
    // A real recording's prefix, claiming the most a reader unpacks, then zeros packed tight.
    std::string file = pack(replay::Recording{});
    file.resize(10);
    const std::uint32_t claimed = replay::kMaxUnpackedBytes;
    // Bytes 6 to 9 take the claimed size, lowest byte first; the six bytes before them stay as
    // pack() wrote them.
    for (int i = 0; i < 4; ++i) file[6 + i] = static_cast<char>(claimed >> (8 * i));
    z_stream z{};
    deflateInit(&z, Z_BEST_SPEED);  // about 200:1 on zeros, and quick to make
    const std::string zeros(1 << 20, '\0');
    std::string out(64 * 1024, '\0');
    // The size is checked only between rounds of 1 MiB of zeros, so the file can end somewhat
    // longer than `packed_bytes`.
    while (file.size() < packed_bytes) {
        z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(zeros.data()));
        z.avail_in = static_cast<uInt>(zeros.size());
        // One call may fill the 64 KiB buffer before it has taken all the input, so deflate runs
        // until none is left.
        while (z.avail_in > 0) {
            z.next_out = reinterpret_cast<Bytef*>(out.data());
            z.avail_out = static_cast<uInt>(out.size());
            deflate(&z, Z_NO_FLUSH);
            file.append(out.data(), out.size() - z.avail_out);
        }
    }
    z.avail_in = 0;
    int rc = Z_OK;
    // zlib still holds back output here. Z_FINISH is repeated with a fresh buffer until
    // Z_STREAM_END, or the stream would lack its end.
    while (rc != Z_STREAM_END) {
        z.next_out = reinterpret_cast<Bytef*>(out.data());
        z.avail_out = static_cast<uInt>(out.size());
        rc = deflate(&z, Z_FINISH);
        file.append(out.data(), out.size() - z.avail_out);
    }
    deflateEnd(&z);
    return file;
}

}  // namespace online::test
