/*
 * Reads a scenario line from left to right with a single index, skipping blanks and collecting one
 * word per round. The first error ends the reading, and the words completed before it stay in the
 * result, so `error` has to be checked before they are used.
 */
#include "platform/scenario/words.h"

namespace scenario {

namespace {
// A line feed is not a blank, so lines have to be separated before they get here.
bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v';
}
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
}  // namespace

SplitResult SplitWords(std::string_view line) {
    SplitResult r;
    size_t i = 0;
    while (i < line.size()) {
        char c = line[i];
        if (IsBlank(c)) {
            ++i;
            continue;
        }
        // Only a # where a word would begin starts a comment; a#b stays one word.
        if (c == '#') break;
        Word w;
        if (c == '"') {
            w.quoted = true;
            ++i;
            bool closed = false;
            while (i < line.size()) {
                char q = line[i++];
                if (q == '"') {
                    closed = true;
                    break;
                }
                if (q != '\\') {
                    w.text += q;
                    continue;
                }
                // A backslash at the very end leaves `closed` false, so it is reported as an
                // unclosed quote.
                if (i >= line.size()) break;
                char e = line[i++];
                if (e == '"' || e == '\\')
                    w.text += e;
                else if (e == 'n')
                    w.text += '\n';
                else if (e == 'x' && i + 2 <= line.size() && HexDigit(line[i]) >= 0 &&
                         HexDigit(line[i + 1]) >= 0) {
                    // \x41 gives 4 * 16 + 1 = 65, the letter A. The condition has checked that
                    // both digits are there.
                    w.text += static_cast<char>(HexDigit(line[i]) * 16 + HexDigit(line[i + 1]));
                    i += 2;
                } else {
                    r.error = std::string("unknown escape '\\") + e + "' in a quoted word";
                    return r;
                }
            }
            if (!closed) {
                r.error = "a quoted word is not closed";
                return r;
            }
            // "a"#note is accepted and "a"b is not.
            if (i < line.size() && !IsBlank(line[i]) && line[i] != '#') {
                r.error = "a quoted word must be followed by a blank";
                return r;
            }
        } else {
            while (i < line.size() && !IsBlank(line[i])) {
                if (line[i] == '"') {
                    r.error = "a quote inside a word";
                    return r;
                }
                w.text += line[i++];
            }
        }
        r.words.push_back(std::move(w));
    }
    return r;
}

}  // namespace scenario
