// Who is logged in, on the board's front screen: once the social login holds a login for the
// player's user id, the player's first name is asked of the network and shown in `holder`, in
// the place of the login button while that is hidden.
#pragma once

#include <string>

#include "platform/engine/component.h"
#include "platform/ui/widgets.h"

namespace social {
struct GraphResult;
}

class LoggedInName : public engine::Component {
    COMPONENT(LoggedInName)
public:
    static void Reflect(reflect::Builder<LoggedInName>& b);

    engine::ObjectRef holder;                // shown while a name is known and the button hidden
    engine::ComponentRef<ui::Text> txtName;  // the first name
    engine::ObjectRef loginButton;           // the login button whose place it takes
    std::string firstName;                   // of the logged-in player; empty until known

    void Update() override;
    void FirstNameCallback(const std::string& userId, const social::GraphResult& result);

private:
    std::string askedFor_;  // the user id whose name was asked for last
};
