#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace online {

struct Account {
    std::uint64_t id = 0;
    std::string display_name;
    std::string salt;         // random bytes, hex
    std::string secret_hash;  // SHA-256 of salt and device secret, hex; the secret is never kept
    std::int64_t created_at = 0;
    // The name's look-alike key (see login_name.h), the same for names that look alike. Empty
    // for accounts made before keys were kept: those are found by their exact name only.
    std::string name_key;
};

enum class CreateOutcome { created, name_taken, id_taken };

// Storage of player accounts and of the (hashed) access tokens issued to them.
// Implementations are safe to call from many threads; failures throw StoreError.
class AccountStore {
public:
    virtual ~AccountStore() = default;

    virtual std::optional<Account> find_account_by_name(std::string_view display_name) = 0;
    virtual std::optional<Account> find_account_by_id(std::uint64_t id) = 0;
    virtual std::optional<Account> find_account_by_key(std::string_view name_key) = 0;
    // Adds the account unless its name, its name's key or its id is already in use.
    virtual CreateOutcome create_account(const Account& account) = 0;

    // Stores a token until `expires_at`; tokens expired at `now` may be dropped meanwhile.
    virtual void save_token(std::string_view token_hash, std::uint64_t user_id,
                            std::int64_t expires_at, std::int64_t now) = 0;
    // The user a token belongs to, unless it is unknown or expired at `now`.
    virtual std::optional<std::uint64_t> find_token_user(std::string_view token_hash,
                                                         std::int64_t now) = 0;
};

}  // namespace online
