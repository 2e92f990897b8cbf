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
    int status = 400;  // 400 for a malformed name or secret, 403 for a wrong secret
    std::string reason;
};

// Finds or creates a player's account from a display name and the device secret the game
// keeps, and issues expiring access tokens for the profile requests.
class LoginService {
public:
    LoginService(AccountStore& store, std::chrono::seconds token_lifetime,
                 std::function<std::int64_t()> now_seconds);

    std::variant<LoginGrant, LoginRefusal> login(const LoginRequest& request);

    // The user a presented token belongs to, if it is known and not expired.
    std::optional<std::uint64_t> authenticate(std::string_view access_token);

private:
    std::optional<Account> find_or_create(const LoginRequest& request, std::int64_t now);

    AccountStore& store_;
    const std::chrono::seconds token_lifetime_;
    std::function<std::int64_t()> now_seconds_;
};

// Why a display name is refused (empty when it is fine): 1 to 64 bytes of valid UTF-8
// without control characters.
std::string_view display_name_problem(std::string_view name);

}  // namespace online
