// Reading the board's pipe answers, and network text on its way into the log.
#include <gtest/gtest.h>

#include "services/board_lines.h"

namespace {

// Pins how the board's text answers are taken apart and how text is prepared for the log.
// BoardAnswerLines cuts an answer into its non-empty lines, ParseBoardLine splits a line at "|"
// and reports one BoardLineResult, and IsVerifiedProof judges the optional seventh field. LogSafe
// and LogSafeLine escape control bytes, while MaskSecrets replaces given codes. The tests need no
// scene and share no state.
TEST(BoardLines, LinesAndFields) {
    struct Case {
        const char* line;
        BoardLineResult result;
        const char* username;
        int32_t score;
        const char* num;
    };
    // The name is the first field, the score the second and num the sixth; the three between are
    // not judged, so "x" passes there. The score must fit 32 signed bits: 2147483647 is read and
    // 2147483648 is BadScore. Spaces and a plus sign are accepted, so " +12 " gives 12.
    const Case cases[] = {
        {"572184191279190|1200|1|1767225600|1767139200|5", BoardLineResult::Ok, "572184191279190",
         1200, "5"},
        {"a|1|2|3|4|5|6|7", BoardLineResult::Ok, "a", 1, "5"},
        // The server's seventh field says how the score is proven; empty when it is not.
        {"Zoë|1200|1|1767225600|1767139200|5|verified", BoardLineResult::Ok, "Zoë", 1200, "5"},
        {"Zoë|1200|1|1767225600|1767139200|5|", BoardLineResult::Ok, "Zoë", 1200, "5"},
        {"|0|||| ", BoardLineResult::Ok, "", 0, " "},
        {"Zoë|-7|x|x|x|n", BoardLineResult::Ok, "Zoë", -7, "n"},
        {"a|2147483647|0|0|0|0", BoardLineResult::Ok, "a", 2147483647, "0"},
        {"a|-2147483648|0|0|0|0", BoardLineResult::Ok, "a", -2147483647 - 1, "0"},
        {"a| +12 |0|0|0|0", BoardLineResult::Ok, "a", 12, "0"},
        {"a|1|2|3|4", BoardLineResult::TooFewFields, "", 0, ""},
        {"just a name", BoardLineResult::TooFewFields, "", 0, ""},
        {"a|2147483648|0|0|0|0", BoardLineResult::BadScore, "", 0, ""},
        {"a|-2147483649|0|0|0|0", BoardLineResult::BadScore, "", 0, ""},
        {"a|99999999999999999999|0|0|0|0", BoardLineResult::BadScore, "", 0, ""},
        {"a|1e3|0|0|0|0", BoardLineResult::BadScore, "", 0, ""},
        {"a|0x10|0|0|0|0", BoardLineResult::BadScore, "", 0, ""},
        {"a|-|0|0|0|0", BoardLineResult::BadScore, "", 0, ""},
        {"a||0|0|0|0", BoardLineResult::BadScore, "", 0, ""},
        {"a\x1b[2J|1|0|0|0|0", BoardLineResult::ControlInName, "", 0, ""},
        {"a\x7f|1|0|0|0|0", BoardLineResult::ControlInName, "", 0, ""},
    };
    for (const Case& c : cases) {
        BoardLine out;
        EXPECT_EQ(ParseBoardLine(c.line, out), c.result) << c.line;
        // The name, score and num in failing rows are only fillers and are not compared.
        if (c.result != BoardLineResult::Ok) continue;
        EXPECT_EQ(out.username, c.username) << c.line;
        EXPECT_EQ(out.score, c.score) << c.line;
        EXPECT_EQ(out.num, c.num) << c.line;
    }
    BoardLine out;
    // The explicit length of 13 keeps the zero byte inside the text; as a plain C string, like the
    // table's lines, it would end after "a".
    EXPECT_EQ(ParseBoardLine(std::string_view("a\0b|1|0|0|0|0", 13), out),
              BoardLineResult::ControlInName);
}

TEST(BoardLines, TheSeventhFieldSaysWhetherTheBoardFlewTheRun) {
    struct Case {
        const char* line;
        const char* proof;
        bool verified;
    };
    // The proof is handed on as it was sent, and the comparison minds case: "Verified" does not
    // count. An eighth field is dropped and does not become part of the proof.
    const Case cases[] = {
        {"a|1|1|0|0|5|verified", "verified", true},
        {"a|1|1|0|0|5|offline", "offline", true},
        {"a|1|1|0|0|5|", "", false},
        {"a|1|1|0|0|5", "", false},  // a board that knows nothing of runs
        {"a|1|1|0|0|5|Verified", "Verified", false},
        {"a|1|1|0|0|5|verified|more", "verified", true},
    };
    for (const Case& c : cases) {
        BoardLine out;
        ASSERT_EQ(ParseBoardLine(c.line, out), BoardLineResult::Ok) << c.line;
        EXPECT_EQ(out.num, "5") << c.line;
        EXPECT_EQ(out.proof, c.proof) << c.line;
        EXPECT_EQ(IsVerifiedProof(out.proof), c.verified) << c.line;
    }
}

TEST(BoardLines, EmptyLinesAndCarriageReturnsArePassedOver) {
    // Splitting at the newlines gives five pieces, of which three remain. The carriage return has
    // to go before the test for emptiness, or the piece holding only "\r" would count as a line.
    // The last line needs no newline.
    auto lines = BoardAnswerLines("a|1|0|0|0|0\r\n\n\r\nb|2|0|0|0|0\nc|3|0|0|0|0");
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "a|1|0|0|0|0");
    EXPECT_EQ(lines[1], "b|2|0|0|0|0");
    EXPECT_EQ(lines[2], "c|3|0|0|0|0");
    EXPECT_TRUE(BoardAnswerLines("").empty());
    EXPECT_TRUE(BoardAnswerLines("\n\n\r\n").empty());
}

TEST(BoardLines, NetworkTextInTheLogCannotDriveTheTerminal) {
    EXPECT_EQ(LogSafe("a|1\nb|2"), "a|1\nb|2");
    // The escape byte, the carriage return and 0x7f become visible hex, while LogSafe leaves
    // newlines alone, as the check above shows.
    EXPECT_EQ(LogSafe("x\x1b[2Jy\rz\x7f"), "x\\x1b[2Jy\\x0dz\\x7f");
    EXPECT_EQ(LogSafe(std::string_view("\0", 1)), "\\x00");
    EXPECT_EQ(LogSafe("Zoë %s %n"), "Zoë %s %n");
    // A text that is a line of its own keeps to one line.
    EXPECT_EQ(LogSafeLine("572184191279190\nUpload Successfully"),
              "572184191279190\\x0aUpload Successfully");
    EXPECT_EQ(LogSafeLine("x\x1b[2Jy\rz"), "x\\x1b[2Jy\\x0dz");
    EXPECT_EQ(LogSafeLine("Zoë"), "Zoë");
}

TEST(BoardLines, CodesAreMaskedInErrorTexts) {
    EXPECT_EQ(MaskSecrets("not a web address: ftp://h/lb/WRITE/add/a/1", {"WRITE", "READ"}),
              "not a web address: ftp://h/lb/***/add/a/1");
    // Codes are replaced wherever they occur, also inside a longer word: "READ_WRITE" becomes
    // "***_***".
    EXPECT_EQ(MaskSecrets("READ READ_WRITE", {"WRITE", "READ"}), "*** ***_***");
    EXPECT_EQ(MaskSecrets("nothing here", {"", "READ"}), "nothing here");
}

}  // namespace
