// The values a scenario reads, compares and writes: booleans, whole numbers, numbers, texts,
// enumeration values (by name) and colours ("R,G,B,A").
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/engine/math.h"

namespace reflect {
struct TypeDesc;
}

namespace scenario {

struct Word;

enum class ValueKind { Bool, Int, Float, Text, Enum, Color };

struct Value {
    ValueKind kind = ValueKind::Int;
    bool boolean = false;
    int64_t integer = 0;  // Int, and the underlying value of an Enum
    double number = 0;    // Float
    std::string text;     // Text, and the name of an Enum value
    engine::Color color;
    const reflect::TypeDesc* enumType = nullptr;

    static Value Bool(bool b);
    static Value Int(int64_t i);
    static Value Float(double f);
    static Value Text(std::string t);
    static Value Enum(const reflect::TypeDesc& type, int v);
    static Value Colour(engine::Color c);
};

enum class Op { Eq, Ne, Lt, Le, Gt, Ge };
std::optional<Op> ParseOp(std::string_view word);
const char* OpText(Op op);

// How a value reads in messages and `print`: texts quoted with escapes, numbers in their
// shortest exact form, enumeration values by name.
std::string Format(const Value& v);
// The word as it was written, for messages: quoted words quoted again.
std::string Quote(const Word& w);
std::string QuoteText(std::string_view text);

// A decimal number: "-3", "0.25", "1e3". nullopt for anything else, and for a number too
// large to hold ("1e999").
std::optional<double> ParseNumber(std::string_view text);

// The ranges a scenario's numbers are held to (docs/scenario-ranges.md): a number outside
// what a value can mean is refused, never clamped or converted out of range.
namespace limits {
constexpr double kMaxTimeScale = 100;
constexpr double kMinFixedStep = 0.001;  // seconds; a smaller step takes too many per frame
// A frame's real time: 0 (a frame that takes no time) up to an hour (a device woken from
// sleep); a wait's frames last more than 0.
constexpr double kMaxFrameSeconds = 3600;
constexpr double kMaxWaitSeconds = 1e6;
constexpr int64_t kMaxFrames = 100'000'000;  // frames one command may run
constexpr double kMaxPosition = 1e6;         // world units or screen pixels, either sign
constexpr double kMaxScreenPixels = 100000;
// How far the program's own clock may be set (Time.time, Time.unscaledTime, Time.frameCount):
// some thirty years of play.
constexpr double kMaxClockSeconds = 1e9;
constexpr int64_t kMaxClockFrames = 100'000'000'000;
}  // namespace limits

// True when the number converts to a finite float.
bool FitsFloat(double v);
// The word as a number within [min, max]; nullopt for a quoted word or any other number.
std::optional<double> NumberIn(const Word& w, double min, double max);
// "a number from MIN to MAX", for messages.
std::string RangeText(double min, double max);
std::optional<engine::Color> ParseColor(std::string_view text);

// Compares `actual OP expected`; floats are equal within 1e-4. Sets `error` (and returns
// false) when the expected word cannot be compared with this kind of value.
bool Compare(const Value& actual, Op op, const Word& expected, std::string& error);

}  // namespace scenario
