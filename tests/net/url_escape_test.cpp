// Escaping user names for the online board's addresses.
#include <gtest/gtest.h>

#include "platform/net/url_escape.h"

namespace {

TEST(UrlEscape, EscapesAsTheBoardExpects) {
    struct Case {
        std::string in, out;
    };
    // The NUL case passes its length, 5, because a string built from the bare literal would stop
    // before the zero byte.
    const Case cases[] = {
        {"", ""},
        {"1234567890", "1234567890"},
        {"Ann Lee", "Ann+Lee"},
        {"a  b", "a++b"},
        {"AZaz09-_.~*()", "AZaz09-_.~*()"},
        {"@&;:<=>?", "%40%26%3b%3a%3c%3d%3e%3f"},
        {"\"'/\\!#%+", "%22%27%2f%5c%21%23%25%2b"},
        {"$,{}|^[]`", "%24%2c%7b%7d%7c%5e%5b%5d%60"},
        {"tab\there", "tab%09here"},
        {std::string("nul\0x", 5), "nul%00x"},
        {"\x7f", "%7f"},
        {"\x1f", "%1f"},
        {"J\xc3\xbcrgen", "J%c3%bcrgen"},  // UTF-8 bytes, lowercase hex
        {"\xe2\x98\x85 star", "%e2%98%85+star"},
    };
    for (auto& c : cases) EXPECT_EQ(net::EscapeURL(c.in), c.out) << c.in;
}

TEST(UrlEscape, KeepsEveryOtherPrintableByte) {
    const std::string reserved = "@&;:<=>?\"'/\\!#%+$,{}|^[]` ";
    // Starts just past space, which becomes a single plus sign and so would fail the three-or-one
    // size check below.
    for (int b = 0x21; b <= 0x7e; ++b) {
        std::string one(1, static_cast<char>(b));
        bool escaped = reserved.find(one) != std::string::npos;
        // An escaped byte grows to a percent sign and two hex digits; only the length is checked
        // here, not the digits.
        EXPECT_EQ(net::EscapeURL(one).size(), escaped ? 3u : 1u) << one;
    }
}

}  // namespace
