// Typed text from the keyboard to the field that wants it.
#include <gtest/gtest.h>

#include "platform/input/text_input.h"

namespace {

using input::TextEvent;
using input::TextInput;

TEST(TextInput, QueuedOnlyWhileWantedAndDroppedAtTheEndOfTheFrame) {
    // Reset leaves nothing asking for text, so the string and the Enter below are discarded, not
    // kept until a field wants them.
    TextInput::Reset();
    TextInput::Type("lost");
    TextInput::Enter();
    EXPECT_TRUE(TextInput::Take().empty());

    TextInput::Want(true);
    TextInput::Type("Zo");
    // An empty string queues no event, so these five calls leave four.
    TextInput::Type("");
    TextInput::Backspace();
    TextInput::Enter();
    TextInput::Escape();
    auto events = TextInput::Take();
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[0].kind, TextEvent::Kind::Text);
    EXPECT_EQ(events[0].text, "Zo");
    EXPECT_EQ(events[1].kind, TextEvent::Kind::Backspace);
    EXPECT_EQ(events[2].kind, TextEvent::Kind::Enter);
    EXPECT_EQ(events[3].kind, TextEvent::Kind::Escape);
    EXPECT_TRUE(TextInput::Take().empty());

    // Want(true) still holds here, so the string is queued and it is EndFrame that discards it.
    TextInput::Type("nobody took it");
    TextInput::EndFrame();
    EXPECT_TRUE(TextInput::Take().empty());

    // The wish for text outlasts EndFrame, so typing queues again without another Want. The 50
    // events past the cap are dropped.
    for (size_t i = 0; i < TextInput::kMaxQueued + 50; ++i) TextInput::Type("x");
    EXPECT_EQ(TextInput::Take().size(), TextInput::kMaxQueued);
    TextInput::Reset();
    EXPECT_FALSE(TextInput::wanted());
}

TEST(TextInput, FieldsTakeWholeCharactersAndNoControls) {
    struct Case {
        std::string field, typed;
        size_t max;
        std::string expected;
    };
    const Case cases[] = {
        {"", "Ann", 32, "Ann"},
        {"A", "\x1b[2J\r\n\t\x7f", 32, "A[2J"},
        {"", "Zo\xc3\xab", 32, "Zo\xc3\xab"},
        {"", "\xc2\x85x", 32, "x"},  // a C1 control
        {"", "a\xc3", 32, "a"},      // a cut sequence
        {"",
         "\xff\xfe"
         "b",
         32, "b"},                                            // bytes that start nothing
        {"", "\xe2\x82\xac\xe2\x82\xac", 4, "\xe2\x82\xac"},  // the limit keeps whole characters
        {"abc", "de", 4, "abcd"},
        {"", "\xf0\x9f\x9a\x80", 32, "\xf0\x9f\x9a\x80"},
    };
    for (const Case& c : cases) {
        std::string field = c.field;
        // The limit counts the bytes of the whole field, including those it already held: "abc"
        // plus "de" with a limit of 4 stops at "abcd". A second three-byte character would end at
        // byte 6, so it is left out whole.
        input::AppendTyped(field, c.typed, c.max);
        EXPECT_EQ(field, c.expected) << c.typed;
    }

    std::string field = "Zo\xc3\xab\xf0\x9f\x9a\x80";
    // Erasing removes a whole UTF-8 sequence, not one byte: 8 bytes become 4, then 2.
    input::EraseLastCharacter(field);
    EXPECT_EQ(field, "Zo\xc3\xab");
    input::EraseLastCharacter(field);
    EXPECT_EQ(field, "Zo");
    field.clear();
    input::EraseLastCharacter(field);
    EXPECT_EQ(field, "");
}

}  // namespace
