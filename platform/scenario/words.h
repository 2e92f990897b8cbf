// Splitting a scenario line into words: blanks separate words, `#` outside quotes starts a
// comment, and a word in double quotes may hold blanks and the escapes \" \\ \n and \xNN (any
// byte, two hex digits).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace scenario {

struct Word {
    std::string text;
    bool quoted = false;
};

struct SplitResult {
    std::vector<Word> words;
    std::string error;  // empty when the line could be read
};

SplitResult SplitWords(std::string_view line);

}  // namespace scenario
