// Reading scenario lines: blanks, quotes with their escapes, comments.
#include <gtest/gtest.h>

#include "platform/scenario/words.h"

namespace {

using scenario::SplitWords;

// The q: mark keeps quoted and bare words apart in the comparison, and lets an empty quoted word
// show up as "q:".
std::vector<std::string> Texts(const std::string& line) {
    std::vector<std::string> out;
    for (auto& w : SplitWords(line).words) out.push_back((w.quoted ? "q:" : "") + w.text);
    return out;
}

TEST(ScenarioWords, SplitsBlanksQuotesAndComments) {
    struct Case {
        const char* line;
        std::vector<std::string> words;
    };
    // A # opens a comment where a word would begin; inside a word, as in x#y, or inside quotes it
    // is kept. A trailing carriage return is dropped like a blank.
    const Case cases[] = {
        {"", {}},
        {"   \t ", {}},
        {"# a comment", {}},
        {"frame 2 dt 0.5", {"frame", "2", "dt", "0.5"}},
        {"  frame\t2  ", {"frame", "2"}},
        {"expect log \"Upload Successfully\"", {"expect", "log", "q:Upload Successfully"}},
        {R"(set A.b "say \"hi\"")", {"set", "A.b", "q:say \"hi\""}},
        {R"(set A.b "back\\slash")", {"set", "A.b", "q:back\\slash"}},
        {R"(set A.b "two\nlines")", {"set", "A.b", "q:two\nlines"}},
        {R"(set A.b "")", {"set", "A.b", "q:"}},
        {"frame # then a comment", {"frame"}},
        {"expect log \"a # not a comment\"", {"expect", "log", "q:a # not a comment"}},
        {"set A.b x#y", {"set", "A.b", "x#y"}},
        {"frame\r", {"frame"}},
    };
    for (auto& c : cases) {
        auto r = SplitWords(c.line);
        EXPECT_EQ(r.error, "") << c.line;
        EXPECT_EQ(Texts(c.line), c.words) << c.line;
    }
}

TEST(ScenarioWords, RejectsBrokenQuotes) {
    // These are raw strings, so \t reaches the splitter as a backslash and a letter, which is no
    // known escape. In the last one the backslash escapes the closing quote and the text stays
    // open.
    for (const char* line : {R"(set A.b "open)", R"(set A.b "bad \t escape")", R"(set A.b "x"y)",
                             R"(set A.b x"y")", R"(set A.b "ends with \)"}) {
        EXPECT_NE(SplitWords(line).error, "") << line;
    }
}

}  // namespace
