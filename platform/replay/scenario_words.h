// Numbers and words a converted recording writes, so that the runner reads them back to what
// was recorded (platform/scenario/value.h reads its numbers).
#pragma once

#include <cstdint>
#include <string>

namespace replay {

// The fewest digits for which the text, read as the runner reads numbers, is the same float
// (or double) to the bit; no exponent sign. Empty for what is not a finite number.
std::string FloatWord(float value);
std::string DoubleWord(double value);
// A frame's time in seconds, exact to its whole microseconds ("0.016667").
std::string SecondsWord(uint32_t micros);
// A store key as one word, quoted when it would not read back as a bare one.
std::string KeyWord(const std::string& key);

}  // namespace replay
