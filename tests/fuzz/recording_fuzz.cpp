// Recordings as the game reads them: any bytes are read as a whole recording or refused with a
// reason, quickly and never past a bound. The first byte chooses what the rest is: a file as
// it is kept (0), or the packed contents of one, packed here so that the reader of the
// contents is reached (1).
#include <zlib.h>

#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>
#include <vector>

#include "platform/recording/recording.h"
#include "platform/replay/replay.h"

namespace {
void Check(bool holds) {
    if (!holds) std::abort();
}

std::vector<uint8_t> PackedAsAFile(std::span<const uint8_t> contents) {
    uLongf size = compressBound(static_cast<uLong>(contents.size()));
    std::vector<uint8_t> file(10 + size);
    const uint8_t prefix[] = {'S', 'S', 'R', 'P', replay::kFormatVersion, 0};
    std::copy(std::begin(prefix), std::end(prefix), file.begin());
    const auto n = static_cast<uint32_t>(contents.size());
    for (int i = 0; i < 4; ++i) file[6 + i] = static_cast<uint8_t>(n >> (8 * i));
    compress2(file.data() + 10, &size, contents.data(), static_cast<uLong>(contents.size()), 1);
    file.resize(10 + size);
    return file;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const std::span<const uint8_t> rest(data + 1, size - 1);
    const std::vector<uint8_t> file =
        data[0] == 1 ? PackedAsAFile(rest) : std::vector<uint8_t>(rest.begin(), rest.end());

    replay::Recording rec;
    std::string why;
    if (replay::UnpackAnyVersion(file, &rec, &why)) {
        Check(why.empty());
        // What was read packs again to what reads the same.
        replay::Recording again;
        Check(replay::UnpackAnyVersion(replay::Pack(rec), &again, &why));
        Check(again.end.frames == rec.end.frames && again.stream == rec.stream);
        uint32_t frames = 0;
        replay::StreamReader items(rec.stream);
        replay::Item item;
        while (items.Next(item)) {
            frames += item.tag == replay::Tag::Frame;
            if (item.tag != replay::Tag::Answer) continue;
            // An answer written again reads as the same answer.
            std::vector<uint8_t> one;
            replay::StreamWriter(one).Answer(item.answer);
            replay::StreamReader reread(one);
            replay::Item same;
            Check(reread.Next(same) && same.answer == item.answer &&
                  reread.position() == one.size());
        }
        Check(items.ok() && frames == rec.end.frames);
    } else {
        Check(!why.empty());
    }
    replay::Summary summary;
    why.clear();
    if (!replay::ReadSummary(file, &summary, &why)) Check(!why.empty());
    return 0;
}
