/*
 * Logs players in by display name and device secret, creating the account when the name is new,
 * and later turns access tokens back into user ids. A login passes the input checks, then
 * find_or_create, which sends existing accounts through judge, and ends with a token being stored.
 * The store receives hashes of secrets and tokens, so authenticate has to hash a presented token
 * before looking it up. Refusals are returned as values with an HTTP status, while a store that
 * contradicts itself or a lack of free ids throws.
 */
#include "social/login.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <stdexcept>

#include "crypto/constant_time.h"
#include "crypto/random_bytes.h"
#include "crypto/sha256.h"
#include "pacing/client_pacing.h"
#include "social/login_name.h"

namespace online {
namespace {

// The refusal text in login repeats the two secret limits and must change with them. Salts and
// tokens are written as hex, two characters a byte, so a token is 64 characters long.
constexpr std::size_t kMinSecretBytes = 16;
constexpr std::size_t kMaxSecretBytes = 256;
constexpr std::size_t kSaltBytes = 16;
constexpr std::size_t kTokenBytes = 32;
constexpr int kIdAttempts = 8;

// "public_profile" is always granted: the profile requests need nothing more.
constexpr std::array<std::string_view, 3> kKnownPermissions = {"public_profile", "email",
                                                               "user_friends"};

// The zero byte marks where the salt ends, so "ab" with "c" and "a" with "bc" hash differently.
// The salt goes in as its hex text; changing this layout would make the stored hashes stop
// matching.
std::string hash_secret(std::string_view salt_hex, std::string_view secret) {
    std::string material;
    material.reserve(salt_hex.size() + 1 + secret.size());
    material.append(salt_hex);
    material.push_back('\0');
    material.append(secret);
    return sha256_hex(material);
}

// Ids are random 15-digit numbers: stable for the account and not a count of the players.
std::uint64_t random_user_id() {
    // The first digit is never 0, so each id has its full 15 digits, from 100000000000000 to
    // 999999999999999, which fits in 64 bits.
    const std::string digits = random_text(1, "123456789") + random_text(14, "0123456789");
    std::uint64_t id = 0;
    std::from_chars(digits.data(), digits.data() + digits.size(), id);
    return id;
}

constexpr const char* kWrongSecret = "wrong device secret for this display name";

}  // namespace

// The store and the pacing are not owned and must outlive the service. Without pacing, secrets are
// judged with no limit on attempts.
LoginService::LoginService(AccountStore& store, std::chrono::seconds token_lifetime,
                           std::function<std::int64_t()> now_seconds, ClientPacing* pacing)
    : store_(store),
      token_lifetime_(token_lifetime),
      now_seconds_(std::move(now_seconds)),
      pacing_(pacing) {}

std::variant<LoginGrant, LoginRefusal> LoginService::login(const LoginRequest& request,
                                                           std::string_view client) {
    const auto read = read_login_name(request.display_name);
    if (const auto* problem = std::get_if<LoginNameProblem>(&read)) {
        return LoginRefusal{400, problem->reason};
    }
    // Both limits are inclusive. Malformed requests end before the store or the pacing is asked,
    // so they do not count as failed logins.
    if (request.device_secret.size() < kMinSecretBytes ||
        request.device_secret.size() > kMaxSecretBytes) {
        return LoginRefusal{400, "device secret must hold 16 to 256 bytes"};
    }
    // The clock is read once, so the account's creation time, the token's expiry and the store's
    // idea of now agree.
    const std::int64_t now = now_seconds_();
    auto found = find_or_create(request, std::get<LoginName>(read), client, now);
    if (auto* refusal = std::get_if<LoginRefusal>(&found)) return std::move(*refusal);
    const Account& account = std::get<Account>(found);

    LoginGrant grant;
    grant.user_id = account.id;
    grant.display_name = account.display_name;
    grant.access_token = to_hex(random_bytes(kTokenBytes));
    grant.expires_at = now + token_lifetime_.count();
    grant.granted.emplace_back(kKnownPermissions[0]);
    for (const std::string& asked : request.permissions) {
        const bool known = std::find(kKnownPermissions.begin(), kKnownPermissions.end(), asked) !=
                           kKnownPermissions.end();
        std::vector<std::string>& list = known ? grant.granted : grant.declined;
        // Each permission is listed once, however often it is asked for: "email", "x", "email"
        // grants public_profile and email and declines x.
        if (std::find(list.begin(), list.end(), asked) == list.end()) list.push_back(asked);
    }
    // The token is saved before the grant is returned: if the store throws, the client gets no
    // token that the server does not know.
    store_.save_token(sha256_hex(grant.access_token), grant.user_id, grant.expires_at, now);
    return grant;
}

// Accounts made before names had keys were stored with the name as typed: the typed and the
// normalised name find those; the key finds every newer account whose name looks alike.
std::optional<Account> LoginService::find_existing(std::string_view typed, const LoginName& name) {
    if (auto account = store_.find_account_by_name(typed)) return account;
    // When normalising changed nothing, a second lookup would only repeat the first.
    if (name.display != typed) {
        if (auto account = store_.find_account_by_name(name.display)) return account;
    }
    return store_.find_account_by_key(name.key);
}

std::variant<Account, LoginRefusal> LoginService::judge(const Account& account,
                                                        const LoginRequest& request,
                                                        std::string_view client) {
    if (pacing_) {
        // A wait other than zero refuses the login before the secret is looked at, so even the
        // right secret has to wait.
        if (const std::int64_t wait_ms = pacing_->begin_login(client, account.id)) {
            // Rounds up to whole seconds, so the client is not told to return too early: 1 ms
            // gives 1 s and 1500 ms gives 2 s.
            const std::int64_t seconds = (wait_ms + 999) / 1000;
            return LoginRefusal{
                429,
                "too many failed logins from here; try again in " + std::to_string(seconds) + " s",
                seconds};
        }
    }
    // The comparison's time does not tell how much of the hash was right.
    const bool matches =
        constant_time_equal(hash_secret(account.salt, request.device_secret), account.secret_hash);
    // Reports successes as well as failures, closing each attempt that begin_login let through.
    if (pacing_) pacing_->end_login(client, account.id, matches);
    if (!matches) return LoginRefusal{403, kWrongSecret};
    return account;
}

std::variant<Account, LoginRefusal> LoginService::find_or_create(const LoginRequest& request,
                                                                 const LoginName& name,
                                                                 std::string_view client,
                                                                 std::int64_t now) {
    if (std::optional<Account> existing = find_existing(request.display_name, name)) {
        return judge(*existing, request, client);
    }
    Account fresh;
    fresh.display_name = name.display;
    fresh.name_key = name.key;
    fresh.salt = to_hex(random_bytes(kSaltBytes));
    fresh.secret_hash = hash_secret(fresh.salt, request.device_secret);
    fresh.created_at = now;
    // Only the id is drawn anew on each attempt; the name, salt and hash stay the same.
    for (int attempt = 0; attempt < kIdAttempts; ++attempt) {
        fresh.id = random_user_id();
        switch (store_.create_account(fresh)) {
            case CreateOutcome::created:
                return fresh;
            case CreateOutcome::id_taken:
                // Goes on with the loop, not the switch, to try another id.
                continue;
            // The loser of the race is judged like any later login: the same device gets in with
            // its secret, another device is refused with 403.
            case CreateOutcome::name_taken: {
                // Another login created the name (or a look-alike) a moment ago.
                std::optional<Account> winner = find_existing(request.display_name, name);
                // The store has just called the name taken, so finding no account under it is an
                // inconsistency and not the player's mistake.
                if (!winner) throw std::runtime_error("a taken name has no account");
                return judge(*winner, request, client);
            }
        }
    }
    throw std::runtime_error("no free user id found");
}

std::optional<std::uint64_t> LoginService::authenticate(std::string_view access_token) {
    // A token of the wrong length cannot be one issued here, so it is turned away without hashing
    // or a lookup.
    if (access_token.size() != kTokenBytes * 2) return std::nullopt;
    return store_.find_token_user(sha256_hex(access_token), now_seconds_());
}

}  // namespace online
