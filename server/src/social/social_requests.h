#pragma once

#include <string_view>

#include "http/reply.h"
#include "social/account_store.h"
#include "social/login.h"

namespace online {

// Answers the social identity service under "/social/":
//   POST login                                  (JSON body, see README)
//   GET  ID?fields=id,first_name                (JSON)
//   GET  ID/picture?type=square&height=128&width=128   (PNG)
// The profile requests need "Authorization: Bearer TOKEN" with a token from login.
class SocialRequests {
public:
    SocialRequests(AccountStore& store, LoginService& login) : store_(store), login_(login) {}

    // `client` is who sent the request (see ClientPacing), for the pacing of logins.
    Reply login(std::string_view body, std::string_view client = {});
    Reply graph(std::string_view path_after_prefix, std::string_view query,
                std::string_view authorization);

private:
    Reply profile(const Account& account, std::string_view query);
    Reply picture(const Account& account, std::string_view query);

    AccountStore& store_;
    LoginService& login_;
};

}  // namespace online
