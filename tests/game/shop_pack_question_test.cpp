// The question of a pack that would lower a balance: the balance the player has, in digits
// grouped by thousands.
#include <gtest/gtest.h>

#include <climits>

#include "frontend/pack_question.h"

namespace {

TEST(PackQuestion, TheBalanceIsWrittenInThousands) {
    const std::pair<int, const char*> cases[] = {
        {0, "0"},
        {999, "999"},
        {1000, "1,000"},
        {12450, "12,450"},
        {100000, "100,000"},
        {1234567, "1,234,567"},
        {-1234, "-1,234"},
        {INT_MAX, "2,147,483,647"},
        {INT_MIN, "-2,147,483,648"},
    };
    for (const auto& [n, text] : cases) EXPECT_EQ(PackQuestion::GroupedDigits(n), text) << n;
    EXPECT_EQ(PackQuestion::QuestionText("stars", 5000, 12450),
              "This sets your stars to 5000 (you have 12,450). Take the pack?");
}

}  // namespace
