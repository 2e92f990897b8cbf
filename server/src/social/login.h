#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "social/account_store.h"

namespace online {

class ClientPacing;
struct LoginName;

struct LoginRequest {
    std::string display_name;
    std::string device_secret;
    std::vector<std::string> permissions;
};

struct LoginGrant {
    std::uint64_t user_id = 0;
    std::string display_name;
    std::string access_token;  // handed to the client once; only its hash is stored
    std::int64_t expires_at = 0;
    std::vector<std::string> granted;
    std::vector<std::string> declined;
};

struct LoginRefusal {
    // 400 for a malformed name or secret, 403 for a wrong secret (also for a name that looks
    // like one another device holds), 429 while the client has to wait before trying again
    int status = 400;
    std::string reason;
    std::int64_t retry_after_seconds = 0;  // with 429
};

// Finds or creates a player's account from a display name and the device secret the game
// keeps, and issues expiring access tokens for the profile requests. Names that look alike
// are one name (see login_name.h). With pacing, secrets are judged only as often as it allows
// per client and name.
class LoginService {
public:
    LoginService(AccountStore& store, std::chrono::seconds token_lifetime,
                 std::function<std::int64_t()> now_seconds, ClientPacing* pacing = nullptr);

    std::variant<LoginGrant, LoginRefusal> login(const LoginRequest& request,
                                                 std::string_view client = {});

    // The user a presented token belongs to, if it is known and not expired.
    std::optional<std::uint64_t> authenticate(std::string_view access_token);

private:
    std::variant<Account, LoginRefusal> find_or_create(const LoginRequest& request,
                                                       const LoginName& name,
                                                       std::string_view client, std::int64_t now);
    std::optional<Account> find_existing(std::string_view typed, const LoginName& name);
    std::variant<Account, LoginRefusal> judge(const Account& account, const LoginRequest& request,
                                              std::string_view client);

    AccountStore& store_;
    const std::chrono::seconds token_lifetime_;
    std::function<std::int64_t()> now_seconds_;
    ClientPacing* pacing_;
};

}  // namespace online
