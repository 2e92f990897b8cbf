// Reading scenario lines: blanks, quotes with their escapes, comments.
#include <gtest/gtest.h>

#include "platform/engine/random.h"
#include "platform/scenario/value.h"
#include "platform/scenario/words.h"

namespace {

using scenario::SplitWords;

// The q: mark keeps a quoted word apart from a plain one, so an empty quoted text shows up as "q:"
// and not as nothing. Errors are dropped here; callers check them on their own.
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
    // A # opens a comment only at the start of a word, so x#y stays whole. \x takes exactly two
    // digits: \xffA is the byte ff and then A. That case gives its length, 6, because the zero
    // byte would otherwise end the string.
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
        {R"(type "\x00\xffA\x7F")",
         {"type", std::string("q:\0\xff"
                              "A\x7f",
                              6)}},
    };
    for (auto& c : cases) {
        auto r = SplitWords(c.line);
        EXPECT_EQ(r.error, "") << c.line;
        EXPECT_EQ(Texts(c.line), c.words) << c.line;
    }
}

TEST(ScenarioWords, RejectsBrokenQuotes) {
    // In turn: no closing quote, an unknown escape, text right after a closing quote, a quote
    // inside a word, a lone backslash at the end, one hex digit only, and a digit that is not hex.
    for (const char* line :
         {R"(set A.b "open)", R"(set A.b "bad \t escape")", R"(set A.b "x"y)", R"(set A.b x"y")",
          R"(set A.b "ends with \)", R"(set A.b "\x4")", R"(set A.b "\xg0")"}) {
        EXPECT_NE(SplitWords(line).error, "") << line;
    }
}

// A quoted text reads back to its very bytes, whatever they are; readable UTF-8 stays as it
// is, and what is not (control bytes, broken sequences) is written as \xNN, so the line stays
// one line of text.
TEST(ScenarioWords, QuotedTextsReadBackToTheirBytes) {
    auto readBack = [](const std::string& text) {
        const std::string quoted = scenario::QuoteText(text);
        for (char c : quoted) {
            // Without the cast, a signed char would make bytes from 0x80 up negative, and readable
            // UTF-8 would fail as control bytes.
            EXPECT_FALSE(static_cast<unsigned char>(c) < 0x20 || c == 0x7f) << quoted;
        }
        auto r = SplitWords("type " + quoted);
        EXPECT_EQ(r.error, "") << quoted;
        EXPECT_EQ(r.words.size(), 2u) << quoted;
        // A wrong word count gives an empty text, so the caller's comparison fails instead of
        // reading past the end.
        return r.words.size() == 2 ? r.words[1].text : std::string();
    };
    struct Case {
        std::string text, quoted;
    };
    // A line break has its short form \n, while other control bytes become \xNN in lower case. In
    // a broken sequence each bad byte is escaped by itself and the readable text around it stays.
    const Case cases[] = {
        {"say \"hi\" \\ back\nslash", R"("say \"hi\" \\ back\nslash")"},
        {"\xC3\x9Cn\xC3\xAF \xE2\x9C\x93 \xF0\x9F\x9A\x80",
         "\"\xC3\x9Cn\xC3\xAF \xE2\x9C\x93 \xF0\x9F\x9A\x80\""},
        {std::string("\0\t\r\x7f", 4), R"("\x00\x09\x0d\x7f")"},
        {"\xC0\x80", R"("\xc0\x80")"},                  // overlong
        {"\xED\xA0\x80", R"("\xed\xa0\x80")"},          // a surrogate
        {"\xE2\x82", R"("\xe2\x82")"},                  // cut short
        {"\xF5\x80\x80\x80", R"("\xf5\x80\x80\x80")"},  // beyond Unicode
        {"\x89PNG", R"("\x89PNG")"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(scenario::QuoteText(c.text), c.quoted);
        EXPECT_EQ(readBack(c.text), c.text) << c.quoted;
    }
    // In rising order no lead byte is followed by a continuation byte, so the upper half holds no
    // valid UTF-8 sequence. The random texts below add other mixtures.
    std::string every;
    for (int b = 0; b < 256; ++b) every += static_cast<char>(b);
    EXPECT_EQ(readBack(every), every);
    // The fixed seed repeats the same 2000 texts, of 1 to 24 bytes, in each run, so a failure can
    // be reproduced.
    engine::RandomSource bits(5);
    for (int i = 0; i < 2000; ++i) {
        std::string text(1 + bits.Next() % 24, ' ');
        for (char& c : text) c = static_cast<char>(bits.Next());
        ASSERT_EQ(readBack(text), text) << scenario::QuoteText(text);
    }
}

}  // namespace
