#pragma once

#include <string>
#include <string_view>
#include <variant>

namespace online {

// A display name as the login keeps it, and the key by which names that look alike are one.
struct LoginName {
    std::string display;  // normalised (NFKC), without invisible characters, spaces single
    std::string key;      // the case-folded confusable skeleton (Unicode TR39) of `display`
};

struct LoginNameProblem {
    std::string reason;
};

// Reads a display name as a player typed it (UTF-8): normalises it to NFKC, drops control,
// format and other invisible characters (zero-width spaces, byte order marks, bidi controls),
// makes every run of white space one space and trims the ends. What is left must hold 1 to 32
// characters (code points), none unassigned or for private use, and no word may mix scripts
// the way look-alikes do (a Cyrillic letter among Latin ones, say; ICU's moderately
// restrictive level). The key is ICU's skeleton of the case-folded name, folded again, so
// "Alice", "ALICE" and an all-Cyrillic look-alike share one key.
std::variant<LoginName, LoginNameProblem> read_login_name(std::string_view typed);

// True for UTF-8 without overlong forms, surrogates or code points beyond U+10FFFF.
bool valid_utf8(std::string_view text);

}  // namespace online
