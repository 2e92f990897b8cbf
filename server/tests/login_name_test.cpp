// Reading login names: what is kept, what is refused, and which names share a key.
#include <gtest/gtest.h>

#include <set>

#include "social/login_name.h"

namespace online {
namespace {

// Folds both outcomes into one string, so a row can expect either a cleaned name or a refusal.
// get_if gives null when the variant holds a problem, so the std::get that follows finds the type
// it asks for.
std::string display_of(const std::string& typed) {
    const auto read = read_login_name(typed);
    const auto* name = std::get_if<LoginName>(&read);
    return name ? name->display : "refused: " + std::get<LoginNameProblem>(read).reason;
}

// A refused name gives the empty string, so two refused names would compare equal. A test that
// compares keys must first check that the key is not empty.
std::string key_of(const std::string& typed) {
    const auto read = read_login_name(typed);
    const auto* name = std::get_if<LoginName>(&read);
    return name ? name->key : "";
}

TEST(LoginName, KeepsWhatShowsAndRefusesWhatCannotBeAName) {
    // Some literals are split because a hex escape takes in each hex digit after it: "\xae"
    // followed directly by "Ana" would swallow the A. 33 letters and 257 letters get different
    // reasons, so the coarser length check must answer before the count of 32. Two scripts may
    // share a name when they stand in separate words, as in the last row, but not within one word.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"Zo\xc3\xab", "Zo\xc3\xab"},
        {"Zoe\xcc\x88", "Zo\xc3\xab"},             // combining diaeresis: composed
        {"\xef\xac\x81sh", "fish"},                // the "fi" ligature
        {"\xef\xbc\xa1lice", "Alice"},             // full-width letter
        {"  Ann \xe2\x80\x83  Lee\t", "Ann Lee"},  // spaces made single, ends trimmed
        {"A\xe2\x80\x8b\xe2\x80\x8c\xe2\x80\x8d\xe2\x81\xa0na", "Ana"},  // zero-width ones
        {"\xe2\x80\xae"
         "Ana\xe2\x80\xac",
         "Ana"},  // bidi controls
        {"An\xc2\xad"
         "a",
         "Ana"},  // soft hyphen
        {"\xe6\x97\xa5\xe6\x9c\xac", "\xe6\x97\xa5\xe6\x9c\xac"},
        {std::string(32, 'x'), std::string(32, 'x')},
        {std::string(33, 'x'), "refused: display name longer than 32 characters"},
        {"", "refused: empty display name"},
        {"\xe2\x80\x8b \xef\xbb\xbf", "refused: empty display name"},
        {"\xff", "refused: display name is not UTF-8"},
        {"\xed\xa0\x80", "refused: display name is not UTF-8"},  // a surrogate
        {std::string(257, 'x'), "refused: display name too long"},
        {"\xee\x80\x80", "refused: display name holds a character that cannot be shown"},
        {"a\xcd\xb8", "refused: display name holds a character that cannot be shown"},
        {"x\xf3\xb0\x80\x80", "refused: display name holds a character that cannot be shown"},
        {"\xd0\x90lice", "refused: display name mixes letters of scripts that look alike"},
        {"Pa\xce\xb3pal", "refused: display name mixes letters of scripts that look alike"},
        {"Vasya \xd0\x92\xd0\xb0\xd1\x81\xd1\x8f", "Vasya \xd0\x92\xd0\xb0\xd1\x81\xd1\x8f"},
    };
    for (const auto& [typed, expected] : cases) {
        SCOPED_TRACE(typed);
        EXPECT_EQ(display_of(typed), expected);
    }
}

TEST(LoginName, NamesThatLookAlikeShareAKey) {
    // Each group lists spellings that must fold to one key: by case, invisible characters,
    // trailing space, Cyrillic twins, zero for O, or "rn" for "m".
    const std::vector<std::vector<std::string>> groups = {
        {"Alice", "alice", "ALICE", "Alice\xe2\x80\x8b",
         "\xef\xbb\xbf"
         "Alice",
         "Alice\xc2\xa0",
         "\xe2\x80\xae"
         "Alice"},
        {"cope", "\xd1\x81\xd0\xbe\xd1\x80\xd0\xb5"},  // Cyrillic
        {"BOB", "B0B", "bob"},
        {"rn", "m"},
    };
    // Holds one key per group. A set drops duplicates, so its size falls below the number of
    // groups if two of them share a key.
    std::set<std::string> keys;
    for (const auto& group : groups) {
        SCOPED_TRACE(group.front());
        const std::string key = key_of(group.front());
        ASSERT_FALSE(key.empty());
        for (const std::string& name : group) EXPECT_EQ(key_of(name), key) << name;
        keys.insert(key);
    }
    EXPECT_EQ(keys.size(), groups.size());  // and the groups differ from each other
    // A space inside the name counts towards the key, though the trailing no-break space above
    // does not.
    EXPECT_NE(key_of("Al ice"), key_of("Alice"));
}

}  // namespace
}  // namespace online
