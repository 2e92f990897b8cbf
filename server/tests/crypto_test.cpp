/*
 * Checks the comparison of a received secret with the right one, SHA-256 in hexadecimal, and the
 * making and checking of board codes. The functions are called directly and share no state, so the
 * tests can run in any order.
 */
#include <gtest/gtest.h>

#include <set>

#include "board/board_codes.h"
#include "crypto/constant_time.h"
#include "crypto/sha256.h"

namespace online {
namespace {

// Looks at results only and measures no time. The doubled secret would pass a comparison that
// starts over at the end of the shorter text.
TEST(ConstantTimeEqual, MatchesOnlyTheExactSecret) {
    const std::string secret = "abcdefghijklmnopqrstuvwx";
    struct Case {
        std::string received;
        bool equal;
    };
    const std::vector<Case> cases = {
        {secret, true},
        {"Xbcdefghijklmnopqrstuvwx", false},  // differs at the start
        {"abcdefghijklmnopqrstuvwX", false},  // differs at the end
        {secret.substr(0, 23), false},        // a prefix
        {secret + "y", false},                // longer
        {secret + secret, false},
        {"", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(constant_time_equal(c.received, secret), c.equal) << "'" << c.received << "'";
    }
    EXPECT_TRUE(constant_time_equal("", ""));
}

TEST(Sha256, MatchesTheStandardTestVector) {
    EXPECT_EQ(sha256_hex("abc"),
              "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
}

TEST(BoardCodes, GeneratedCodesHaveTheirFormatAndDiffer) {
    // Holds write and read codes together: 100 insertions, each of which reports false if the code
    // was there before.
    std::set<std::string> seen;
    for (int i = 0; i < 50; ++i) {
        const std::string write = generate_write_code();
        const std::string read = generate_read_code();
        EXPECT_TRUE(is_valid_write_code(write)) << write;
        EXPECT_TRUE(is_valid_read_code(read)) << read;
        EXPECT_TRUE(seen.insert(write).second);
        EXPECT_TRUE(seen.insert(read).second);
    }
    // One character short of 44; the next has the right length but a character that is not
    // allowed.
    EXPECT_FALSE(is_valid_write_code(std::string(43, 'a')));
    EXPECT_FALSE(is_valid_write_code(std::string(43, 'a') + "_"));
    EXPECT_FALSE(is_valid_read_code("0123456789ABCDEF01234567"));  // upper case
    EXPECT_FALSE(is_valid_read_code("0123456789abcdef0123456"));   // 23 digits
}

}  // namespace
}  // namespace online
