/*
 * Checks that the request log never shows codes or unexpected query values, and that an entry
 * keeps its exact layout. The masking tests run tables of raw input and expected text, first
 * through mask_target for a request's target and then through mask_request_line for whole lines
 * that may not parse. The last test gives format_request_line a fixed time and an already masked
 * target, so the line can be compared byte for byte.
 */
#include <gtest/gtest.h>

#include "http/request_log.h"

namespace online {
namespace {

TEST(RequestLog, MasksCodesAndUnknownQueryValues) {
    const std::string write(44, 'W');
    const std::string read(24, 'f');
    // A run of 24 code-like characters is masked and one of 23 is kept. Escapes count as what they
    // decode to: %41%42 and 22 more letters make 24. After /lb/ the position alone decides, so
    // even "short" is masked.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"/lb/" + write + "/add/Bob+Smith/100", "/lb/***/add/Bob+Smith/100"},
        {"/lb/" + read + "/pipe/", "/lb/***/pipe/"},
        {"/lb/" + write + "_" + read + "/clear", "/lb/***/clear"},
        {"/lb/short/pipe/", "/lb/***/pipe/"},  // even a wrong code is not logged
        {"/lb/" + read, "/lb/***"},
        {"/other/" + write + "/x", "/other/***/x"},  // a code-like run anywhere
        {"/social/123456789012345?fields=id,first_name",
         "/social/123456789012345?fields=id,first_name"},
        {"/social/1/picture?type=square&height=128&width=128",
         "/social/1/picture?type=square&height=128&width=128"},
        {"/social/1?access_token=abc&fields=id", "/social/1?access_token=***&fields=id"},
        {"/social/login?secret=hunter2", "/social/login?secret=***"},
        {"/a b\x01\xff", "/a b\\x01\\xff"},                // no raw control bytes reach the log
        {"/x?" + write, "/x?***"},                         // a query key alone
        {"/x?fields=" + read, "/x?fields=***"},            // even under a harmless key
        {"/x/%41%42" + read.substr(2), "/x/***"},          // escaped characters count too
        {"/x/" + read.substr(1), "/x/" + read.substr(1)},  // 23 are not a code
    };
    for (const auto& [target, expected] : cases) EXPECT_EQ(mask_target(target), expected);
}

TEST(RequestLog, MasksMalformedRequestLines) {
    const std::string write(44, 'W');
    // The double space in the last row comes out single, so the expected text is not a plain copy
    // of the input around the masks.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"GET /lb/" + write + "/add/x/1", "GET /lb/***/add/x/1"},
        {"GET /lb/" + write + "/add/x/1 HTTP/1.1 " + write, "GET /lb/***/add/x/1 HTTP/1.1 ***"},
        {write + "\x01", "***\\x01"},
        {"GET  /x?t=" + write, "GET /x?t=***"},
    };
    for (const auto& [line, expected] : cases) EXPECT_EQ(mask_request_line(line), expected);
}

TEST(RequestLog, LineHoldsTimeClientMethodTargetStatusAndDuration) {
    const auto when =
        std::chrono::system_clock::time_point(std::chrono::milliseconds(1'700'000'000'123));
    EXPECT_EQ(format_request_line(when, "192.0.2.7", "GET", "/lb/***/pipe/", 200,
                                  std::chrono::microseconds(1500), ""),
              "2023-11-14T22:13:20.123Z 192.0.2.7 GET /lb/***/pipe/ 200 1.500ms\n");
    // The newline in the detail must come out as \x0a, or one request could write a second line
    // into the log.
    EXPECT_EQ(format_request_line(when, "2001:db8::1", "GET", "/x", 503,
                                  std::chrono::microseconds(0), "db\ngone"),
              "2023-11-14T22:13:20.123Z 2001:db8::1 GET /x 503 0.000ms db\\x0agone\n");
}

}  // namespace
}  // namespace online
