#include "platform/replay/scenario_words.h"

#include <bit>
#include <charconv>
#include <cmath>

#include "platform/scenario/value.h"

namespace replay {

namespace {

// to_chars writes "1e+20"; the runner's numbers have no plus sign.
std::string WithoutExponentSign(const char* begin, const char* end) {
    std::string s(begin, end);
    if (size_t plus = s.find('+'); plus != std::string::npos) s.erase(plus, 1);
    return s;
}

template <class T, class Bits>
std::string RoundTripWord(T value) {
    if (!std::isfinite(value)) return {};
    if (value == 0) return std::signbit(value) ? "-0" : "0";
    char buf[64];
    auto readsBack = [value](const std::string& word) {
        auto back = scenario::ParseNumber(word);
        return back && std::bit_cast<Bits>(static_cast<T>(*back)) == std::bit_cast<Bits>(value);
    };
    // The shortest form of the value's own type nearly always reads back through a double.
    if (auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value); ec == std::errc()) {
        std::string word = WithoutExponentSign(buf, end);
        if (readsBack(word)) return word;
    }
    for (int digits = 1; digits <= 17; ++digits) {
        auto [end, ec] = std::to_chars(buf, buf + sizeof buf, static_cast<double>(value),
                                       std::chars_format::general, digits);
        if (ec != std::errc()) break;
        std::string word = WithoutExponentSign(buf, end);
        if (readsBack(word)) return word;
    }
    return {};
}

}  // namespace

std::string FloatWord(float value) {
    return RoundTripWord<float, uint32_t>(value);
}

std::string DoubleWord(double value) {
    return RoundTripWord<double, uint64_t>(value);
}

// A frame's time in seconds, exact to the microsecond it was recorded in.
std::string SecondsWord(uint32_t micros) {
    std::string s = std::to_string(micros / 1000000);
    uint32_t fraction = micros % 1000000;
    if (fraction == 0) return s;
    std::string digits = std::to_string(fraction);
    digits.insert(0, 6 - digits.size(), '0');
    while (digits.back() == '0') digits.pop_back();
    return s + "." + digits;
}

// A store key or a bare word, quoted when it would not read back as one word.
std::string KeyWord(const std::string& key) {
    bool bare = !key.empty() && key[0] != '#';
    for (char c : key)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
              c == '_' || c == '.' || c == '-' || c == ':' || c == '/'))
            bare = false;
    return bare ? key : scenario::QuoteText(key);
}

}  // namespace replay
