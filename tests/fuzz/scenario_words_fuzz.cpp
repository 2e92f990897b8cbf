// A scenario line as the runner reads it: split into words, each word read as every kind of
// value, and written into the platform values a scenario may set. Whatever the line holds,
// nothing crashes or converts out of range, and the values stay inside their ranges.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/device/date_time.h"
#include "platform/engine/time.h"
#include "platform/scenario/path.h"
#include "platform/scenario/value.h"
#include "platform/scenario/words.h"

namespace {

// Uses abort rather than assert, so the checks still run in builds that define NDEBUG, and the
// fuzzer reports the input as a crash.
void Check(bool holds) {
    if (!holds) std::abort();
}

// Whether a write is accepted does not matter here, only that the settings stay in range
// afterwards. They are globals that are not reset between words, so a failure can depend on words
// written earlier.
void WriteEverywhere(const scenario::Word& word) {
    using engine::Time;
    for (const char* path : {"Time.timeScale", "Time.fixedDeltaTime", "Screen.width",
                             "Screen.height", "Application.targetFrameRate"}) {
        scenario::Resolved r = scenario::Resolve(path);
        // These paths are fixed, so a failure here means the list no longer matches what Resolve
        // knows, whatever the input was.
        Check(r.error.empty());
        (void)scenario::Write(r.place, word);
    }
    // NaN fails both comparisons, so these bounds on the float settings also catch a NaN that got
    // through.
    Check(Time::timeScale >= 0 && Time::timeScale <= scenario::limits::kMaxTimeScale);
    Check(Time::fixedDeltaTime >= 0.001f && Time::fixedDeltaTime <= 1);
    Check(engine::Screen::width >= 1 && engine::Screen::width <= 100000);
    Check(engine::Screen::height >= 1 && engine::Screen::height <= 100000);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The view borrows the fuzzer's buffer, which has no terminating zero, so reading must go by
    // length.
    const std::string_view line(reinterpret_cast<const char*>(data), size);
    const scenario::SplitResult split = scenario::SplitWords(line);
    if (!split.error.empty()) Check(split.words.size() <= size);
    for (const scenario::Word& word : split.words) {
        if (auto n = scenario::ParseNumber(word.text)) {
            // Text such as 1e999 must not come back as infinity.
            Check(std::isfinite(*n));
            (void)scenario::Format(scenario::Value::Float(*n));
            // The printed form goes back through the parser. Its result is dropped, so an equal
            // number is not required.
            const scenario::Word again{scenario::Format(scenario::Value::Float(*n)), false};
            (void)scenario::ParseNumber(again.text);
        }
        if (auto c = scenario::ParseColor(word.text))
            (void)scenario::Format(scenario::Value::Colour(*c));
        (void)scenario::NumberIn(word, -scenario::limits::kMaxPosition,
                                 scenario::limits::kMaxPosition);
        // A looser spelling of a date may not be accepted, since ToString could not give the same
        // text back.
        if (auto t = device::DateTime::Parse(word.text)) Check(t->ToString() == word.text);
        std::string error;
        // Only the first two are plain numbers, so comparing a float also meets words of other
        // kinds.
        for (const char* expected : {"1", "0.5", "true", "Calm", "1,0,0,1", "x"}) {
            (void)scenario::Compare(scenario::Value::Float(1), scenario::Op::Le,
                                    scenario::Word{expected, false}, error);
        }
        (void)scenario::Compare(scenario::Value::Int(7), scenario::Op::Eq, word, error);
        (void)scenario::Compare(scenario::Value::Colour({1, 0, 0, 1}), scenario::Op::Eq, word,
                                error);
        (void)scenario::Quote(word);
        WriteEverywhere(word);
    }
    return 0;
}
