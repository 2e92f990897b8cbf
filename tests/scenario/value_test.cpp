// Comparing values with the words of a scenario line.
#include <gtest/gtest.h>

#include "platform/scenario/value.h"
#include "platform/scenario/words.h"

namespace {

using scenario::Compare;
using scenario::Op;
using scenario::Value;
using scenario::Word;

// An unquoted word may be read as a number, a truth value or a colour, while a quoted one is a
// text.
Word Bare(const char* t) {
    return Word{t, false};
}

TEST(ScenarioValues, ComparesEachKind) {
    struct Case {
        Value actual;
        Op op;
        Word expected;
        bool held;
    };
    // Equality within the tolerance decides the ordered comparisons too: 1.00005 is 0.00005 away
    // from 1, so it counts as equal, which makes Ge hold and Gt fail. Integers get no such
    // rounding, and 100 against 100.5 is a plain false.
    const Case cases[] = {
        {Value::Int(100), Op::Eq, Bare("100"), true},
        {Value::Int(100), Op::Eq, Bare("100.5"), false},
        {Value::Int(-3), Op::Lt, Bare("0"), true},
        {Value::Int(5), Op::Ge, Bare("5"), true},
        {Value::Int(5), Op::Gt, Bare("5"), false},
        {Value::Float(0.1f), Op::Eq, Bare("0.1"), true},
        {Value::Float(1.00005), Op::Eq, Bare("1"), true},  // within 1e-4
        {Value::Float(1.0002), Op::Eq, Bare("1"), false},
        {Value::Float(1.00005), Op::Gt, Bare("1"), false},  // equal, so not greater
        {Value::Float(1.00005), Op::Ge, Bare("1"), true},
        {Value::Float(0.99995), Op::Lt, Bare("1"), false},
        {Value::Float(0.5), Op::Ne, Bare("0.25"), true},
        {Value::Bool(true), Op::Eq, Bare("true"), true},
        {Value::Bool(false), Op::Ne, Bare("true"), true},
        {Value::Text("Hello"), Op::Eq, Word{"Hello", true}, true},
        {Value::Text("Hello"), Op::Eq, Bare("Hello"), true},
        {Value::Text("100"), Op::Eq, Bare("100"), true},
        {Value::Text("a b"), Op::Ne, Word{"a  b", true}, true},
        {Value::Colour({1, 0.92156863f, 0.015686275f, 1}), Op::Eq,
         Bare("1,0.92156863,0.015686275,1"), true},
        {Value::Colour({1, 1, 1, 1}), Op::Ne, Bare("1,1,1,0.5"), true},
    };
    for (auto& c : cases) {
        std::string error;
        EXPECT_EQ(Compare(c.actual, c.op, c.expected, error), c.held)
            << scenario::Format(c.actual) << " " << scenario::OpText(c.op) << " "
            << c.expected.text;
        // A comparison that does not hold still leaves the error empty; this is how a caller tells
        // false from a word that could not be compared.
        EXPECT_EQ(error, "");
    }
}

TEST(ScenarioValues, RefusesWordsOfAnotherKind) {
    struct Case {
        Value actual;
        Op op;
        Word expected;
    };
    // Truth values and colours have no order, so Lt is refused for them even when the word itself
    // is well formed. A colour needs all four parts, and 1 does not stand for true.
    const Case cases[] = {
        {Value::Int(1), Op::Eq, Bare("one")},
        {Value::Int(1), Op::Eq, Word{"1", true}},  // a quoted word is a text
        {Value::Float(1), Op::Eq, Bare("0x10")},
        {Value::Bool(true), Op::Eq, Bare("1")},
        {Value::Bool(true), Op::Lt, Bare("false")},
        {Value::Colour({}), Op::Eq, Bare("1,1,1")},
        {Value::Colour({}), Op::Lt, Bare("1,1,1,1")},
    };
    for (auto& c : cases) {
        std::string error;
        EXPECT_FALSE(Compare(c.actual, c.op, c.expected, error));
        // Compare returns false here as well, so the error text is what marks the refusal.
        EXPECT_NE(error, "") << scenario::Format(c.actual) << " vs " << c.expected.text;
    }
}

TEST(ScenarioValues, FormatsForMessages) {
    // The float nearest to 0.1 is about 0.1000000015 when widened, and the message must not show
    // those extra digits.
    EXPECT_EQ(scenario::Format(Value::Float(0.1f)), "0.1");
    EXPECT_EQ(scenario::Format(Value::Float(100)), "100");
    // Quotes and line breaks are written as escapes, which keeps a message on one line.
    EXPECT_EQ(scenario::Format(Value::Text("say \"hi\"\n")), R"("say \"hi\"\n")");
    EXPECT_EQ(scenario::Format(Value::Colour({1, 0.5f, 0, 1})), "1,0.5,0,1");
    EXPECT_EQ(scenario::Format(Value::Bool(false)), "false");
}

}  // namespace
