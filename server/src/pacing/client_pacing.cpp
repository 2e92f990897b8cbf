#include "pacing/client_pacing.h"

#include <utility>

#include "pacing/client_key.h"

namespace online {
namespace {

AttemptRule attempt_rule(int attempts, const PacingLimits& limits) {
    AttemptRule rule;
    rule.attempts = attempts;
    rule.window_ms = std::chrono::milliseconds(limits.login_window).count();
    rule.pause_ms = std::chrono::milliseconds(limits.login_pause).count();
    return rule;
}

}  // namespace

ClientPacing::ClientPacing(PaceStore& store, PacingLimits limits,
                           std::function<std::int64_t()> now_ms)
    : store_(store),
      limits_(limits),
      now_ms_(std::move(now_ms)),
      bucket_{limits.adds_per_second, static_cast<double>(limits.add_burst)},
      per_name_(attempt_rule(limits.login_attempts_per_name, limits)),
      per_client_(attempt_rule(limits.login_attempts_per_client, limits)) {}

bool ClientPacing::exempt(std::string_view client_address) const {
    return !limits_.pace_loopback && is_loopback_address(client_address);
}

bool ClientPacing::allow(std::string_view kind, std::string_view client_address) {
    if (exempt(client_address)) return true;
    const std::string key = std::string(kind) + ":" + client_key(client_address);
    return store_.take_token(key, bucket_, now_ms_());
}

std::string ClientPacing::client_login_key(std::string_view client_address) const {
    return "login:" + client_key(client_address);
}

std::string ClientPacing::name_login_key(std::string_view client_address,
                                         std::uint64_t account_id) const {
    return "login:" + std::to_string(account_id) + "@" + client_key(client_address);
}

std::int64_t ClientPacing::begin_login(std::string_view client_address, std::uint64_t account_id) {
    if (exempt(client_address)) return 0;
    const std::int64_t now = now_ms_();
    const std::string client = client_login_key(client_address);
    if (const std::int64_t wait = store_.count_attempt(client, per_client_, now)) return wait;
    const std::int64_t wait =
        store_.count_attempt(name_login_key(client_address, account_id), per_name_, now);
    if (wait) store_.uncount_attempt(client, false);  // not judged after all
    return wait;
}

void ClientPacing::end_login(std::string_view client_address, std::uint64_t account_id,
                             bool success) {
    if (!success || exempt(client_address)) return;
    store_.uncount_attempt(client_login_key(client_address), false);
    store_.uncount_attempt(name_login_key(client_address, account_id), true);
}

}  // namespace online
