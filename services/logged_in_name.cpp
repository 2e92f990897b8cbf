/*
 * Polls the login each frame, asks the social network for the first name once per new user id, and
 * shows the holder while a name is known and the login button is not active. The answer comes back
 * through FirstNameCallback, which takes it only if its id is still the one asked for last.
 */
#include "services/logged_in_name.h"

#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/net/url_escape.h"
#include "platform/social/login_prompt.h"
#include "platform/social/social_service.h"
#include "services/facebook_script.h"

REGISTER_COMPONENT(LoggedInName);

void LoggedInName::Reflect(reflect::Builder<LoggedInName>& b) {
    b.field("holder", &LoggedInName::holder)
        .field("txtName", &LoggedInName::txtName)
        .field("loginButton", &LoggedInName::loginButton)
        .field("firstName", &LoggedInName::firstName);
}

void LoggedInName::Update() {
    FacebookScript* login = FacebookScript::instance.get();
    const std::string userId = login ? login->deviceID : std::string();
    social::Service& network = social::Current();
    // The network answers names only to a login; a new login (another id) asks again.
    if (!userId.empty() && userId != askedFor_ && network.IsLoggedIn()) {
        // Noted before the request goes out, so the next frames do not repeat it; a failed request
        // is not repeated for the same id either.
        askedFor_ = userId;
        // The answer may come after this component is destroyed, so the callback holds a reference
        // it can test instead of `this`.
        engine::ComponentRef<LoggedInName> self(this);
        network.GraphRequest("/" + net::EscapeURL(userId) + "?fields=first_name",
                             [self, userId](const social::GraphResult& r) {
                                 if (LoggedInName* n = self.get()) n->FirstNameCallback(userId, r);
                             });
    }
    const bool show = !firstName.empty() && !(loginButton && loginButton->activeSelf());
    // Touches the holder only when its state has to change, as this runs every frame.
    if (holder && holder->activeSelf() != show) holder->SetActive(show);
}

void LoggedInName::FirstNameCallback(const std::string& userId, const social::GraphResult& r) {
    if (userId != askedFor_ || !r.ok()) return;  // a late answer for an earlier login, or none
    auto it = r.fields.find("first_name");
    if (it == r.fields.end()) return;
    if (!social::IsUsableDisplayName(it->second)) {
        engine::Debug::Log("First name skipped: empty, too long or holding control bytes");
        return;
    }
    firstName = it->second;
    if (ui::Text* t = txtName.get()) t->text = firstName;
}
