// The login dialog of our own social network: the service asks the player for a display name
// through it the first time this device logs in (later logins reuse the name, silently). The
// game supplies the dialog (a scene element) and installs it while it is there; without one the
// service logs in under its configured name. Only the real service has a dialog: the scripted
// one of the tests answers a login when the test says so.
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace social {

// Why the dialog is shown again after the player gave a name.
enum class NameProblem {
    None,          // first time: nothing went wrong
    Taken,         // another device owns that name on the server
    Refused,       // the server does not take that name (empty, too long, control characters)
    Unreachable,   // the server could not be reached or did not answer sensibly
    TooManyTries,  // the server paces this device's wrong tries: wait, then try again
};

class LoginPrompt {
public:
    virtual ~LoginPrompt() = default;
    // Shows the dialog (or keeps it up) with `typed` in its field. `answer` runs once: with the
    // name the player confirmed, or with nothing when the player cancels or the dialog goes away.
    virtual void AskDisplayName(const std::string& typed, NameProblem problem,
                                std::function<void(std::optional<std::string>)> answer) = 0;
    // The login went through: the dialog closes.
    virtual void CloseLoginDialog() = 0;
};

// The dialog in place, or null. Does not take ownership.
LoginPrompt* CurrentLoginPrompt();
void SetLoginPrompt(LoginPrompt* prompt);

// A display name the server takes: 1 to 64 bytes, no control characters.
bool IsUsableDisplayName(const std::string& name);

}  // namespace social
