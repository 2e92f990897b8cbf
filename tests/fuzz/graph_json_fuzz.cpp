// Answers of the social service as the game reads them: any bytes give a dictionary or
// nothing, never a crash or an unbounded recursion; a picture's sizes are always in range.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/social/graph_json.h"
#include "platform/social/server_social.h"

namespace {
void Check(bool holds) {
    if (!holds) std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    if (auto fields = social::ParseResultDictionary(text)) {
        Check(social::NestingWithin(text, social::kMaxJsonDepth));
        for (const auto& [key, value] : *fields)
            Check(social::IsUtf8(key) && social::IsUtf8(value));
    }
    if (auto picture = social::PictureFromPng(text)) {
        Check(picture->width >= 1 && picture->width <= static_cast<int>(social::kMaxPictureSide));
        Check(picture->height >= 1 && picture->height <= static_cast<int>(social::kMaxPictureSide));
    }
    return 0;
}
