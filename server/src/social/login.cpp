/*
 * Logs players in by display name and device secret, creating the account on the first login with
 * an unused name. A request is checked, matched to an account or turned into a new one, and
 * answered with a fresh random token whose hash goes to the store. Later requests present that
 * token, which is hashed the same way and looked up. The account store is the shared state, and
 * its uniqueness check settles races between logins.
 */
#include "social/login.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <stdexcept>

#include "crypto/constant_time.h"
#include "crypto/random_bytes.h"
#include "crypto/sha256.h"

namespace online {
namespace {

constexpr std::size_t kMaxDisplayNameBytes = 64;
constexpr std::size_t kMinSecretBytes = 16;
constexpr std::size_t kMaxSecretBytes = 256;
constexpr std::size_t kSaltBytes = 16;
constexpr std::size_t kTokenBytes = 32;
constexpr int kIdAttempts = 8;

// "public_profile" is always granted: the profile requests need nothing more.
constexpr std::array<std::string_view, 3> kKnownPermissions = {"public_profile", "email",
                                                               "user_friends"};

// Decodes each character and checks its value as well as its byte pattern, so a name can't be
// stored under a second, malformed spelling.
bool valid_utf8(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        std::size_t length = 0;
        std::uint32_t code = 0;
        if (lead < 0x80) {
            length = 1, code = lead;
        } else if ((lead & 0xe0) == 0xc0) {
            length = 2, code = lead & 0x1f;
        } else if ((lead & 0xf0) == 0xe0) {
            length = 3, code = lead & 0x0f;
        } else if ((lead & 0xf8) == 0xf0) {
            length = 4, code = lead & 0x07;
        } else {
            return false;
        }
        // Checked before the continuation bytes are read, so a character cut off at the end is
        // refused without reading past the text.
        if (i + length > text.size()) return false;
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xc0) != 0x80) return false;
            code = (code << 6) | (next & 0x3f);
        }
        static constexpr std::array<std::uint32_t, 5> kSmallest = {0, 0, 0x80, 0x800, 0x10000};
        // Refuses values written in more bytes than needed, surrogates and values beyond the
        // Unicode range. The bytes C0 80, for example, decode to 0, which is below the 0x80 that a
        // two-byte form must reach.
        if (code < kSmallest[length] || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff)) {
            return false;
        }
        i += length;
    }
    return true;
}

std::string hash_secret(std::string_view salt_hex, std::string_view secret) {
    std::string material;
    material.reserve(salt_hex.size() + 1 + secret.size());
    material.append(salt_hex);
    // A hex salt can't contain a zero byte, so this marks where the salt ends and the secret
    // begins.
    material.push_back('\0');
    material.append(secret);
    return sha256_hex(material);
}

// Ids are random 15-digit numbers: stable for the account and not a count of the players.
std::uint64_t random_user_id() {
    // The first digit is drawn without zero so that the number really has 15 digits.
    const std::string digits = random_text(1, "123456789") + random_text(14, "0123456789");
    std::uint64_t id = 0;
    std::from_chars(digits.data(), digits.data() + digits.size(), id);
    return id;
}

}  // namespace

// Returns an empty view when the name is acceptable, otherwise a literal that outlives the call.
// The limit counts bytes, so 64 bytes hold only 16 characters of four bytes each.
std::string_view display_name_problem(std::string_view name) {
    if (name.empty()) return "empty display name";
    if (name.size() > kMaxDisplayNameBytes) return "display name longer than 64 bytes";
    if (!valid_utf8(name)) return "display name is not UTF-8";
    for (const char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7f) return "display name holds a control character";
    }
    return {};
}

LoginService::LoginService(AccountStore& store, std::chrono::seconds token_lifetime,
                           std::function<std::int64_t()> now_seconds)
    : store_(store), token_lifetime_(token_lifetime), now_seconds_(std::move(now_seconds)) {}

std::variant<LoginGrant, LoginRefusal> LoginService::login(const LoginRequest& request) {
    if (const std::string_view problem = display_name_problem(request.display_name);
        !problem.empty()) {
        return LoginRefusal{400, std::string(problem)};
    }
    if (request.device_secret.size() < kMinSecretBytes ||
        request.device_secret.size() > kMaxSecretBytes) {
        return LoginRefusal{400, "device secret must hold 16 to 256 bytes"};
    }
    // Read once, so that the account's creation time and the token's expiry rest on the same
    // moment.
    const std::int64_t now = now_seconds_();
    const std::optional<Account> account = find_or_create(request, now);
    if (!account) return LoginRefusal{403, "wrong device secret for this display name"};

    LoginGrant grant;
    grant.user_id = account->id;
    grant.display_name = account->display_name;
    grant.access_token = to_hex(random_bytes(kTokenBytes));
    grant.expires_at = now + token_lifetime_.count();
    // Added before the loop, so asking for it again is caught by the duplicate check.
    grant.granted.emplace_back(kKnownPermissions[0]);
    for (const std::string& asked : request.permissions) {
        const bool known = std::find(kKnownPermissions.begin(), kKnownPermissions.end(), asked) !=
                           kKnownPermissions.end();
        std::vector<std::string>& list = known ? grant.granted : grant.declined;
        // Each permission is listed once: asking for "email", "email" and "x" grants
        // "public_profile" and "email" and declines "x".
        if (std::find(list.begin(), list.end(), asked) == list.end()) list.push_back(asked);
    }
    // Only the hash is stored, so the token itself exists nowhere but in the returned grant. If
    // saving throws, no grant is handed out.
    store_.save_token(sha256_hex(grant.access_token), grant.user_id, grant.expires_at, now);
    return grant;
}

// Returns nothing only when the name belongs to an account with a different secret, or when an
// account that won the race can't be found again. Store failures pass through as exceptions.
std::optional<Account> LoginService::find_or_create(const LoginRequest& request, std::int64_t now) {
    const auto matches = [&](const Account& account) {
        return constant_time_equal(hash_secret(account.salt, request.device_secret),
                                   account.secret_hash);
    };
    if (std::optional<Account> existing = store_.find_account_by_name(request.display_name)) {
        return matches(*existing) ? existing : std::nullopt;
    }
    Account fresh;
    fresh.display_name = request.display_name;
    fresh.salt = to_hex(random_bytes(kSaltBytes));
    fresh.secret_hash = hash_secret(fresh.salt, request.device_secret);
    fresh.created_at = now;
    for (int attempt = 0; attempt < kIdAttempts; ++attempt) {
        fresh.id = random_user_id();
        switch (store_.create_account(fresh)) {
            case CreateOutcome::created:
                return fresh;
            case CreateOutcome::id_taken:
                // Moves on to the next attempt of the loop with a new id; the salt and hash are
                // kept, since they don't depend on the id.
                continue;
            case CreateOutcome::name_taken: {
                // Another login created the name a moment ago: it must hold the same secret.
                std::optional<Account> winner = store_.find_account_by_name(fresh.display_name);
                return winner && matches(*winner) ? winner : std::nullopt;
            }
        }
    }
    throw std::runtime_error("no free user id found");
}

std::optional<std::uint64_t> LoginService::authenticate(std::string_view access_token) {
    // Tokens are issued as 64 hex characters, two per random byte, so any other length is refused
    // without asking the store.
    if (access_token.size() != kTokenBytes * 2) return std::nullopt;
    return store_.find_token_user(sha256_hex(access_token), now_seconds_());
}

}  // namespace online
