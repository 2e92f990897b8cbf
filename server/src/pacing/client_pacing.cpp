/*
 * Turns requests and logins into keys and counts them in the PaceStore, which holds all the
 * counts. A login calls begin_login before the secret is judged and end_login after it, with the
 * same client and account, since both build the same keys. Exempt clients skip the store in every
 * call.
 */
#include "pacing/client_pacing.h"

#include <utility>

namespace online {
namespace {

// Both login rules share window and pause and differ only in the number of attempts.
AttemptRule attempt_rule(int attempts, const PacingLimits& limits) {
    AttemptRule rule;
    rule.attempts = attempts;
    rule.window_ms = std::chrono::milliseconds(limits.login_window).count();
    rule.pause_ms = std::chrono::milliseconds(limits.login_pause).count();
    return rule;
}

}  // namespace

// The store is held by reference and must outlive this object.
ClientPacing::ClientPacing(PaceStore& store, PacingLimits limits,
                           std::function<std::int64_t()> now_ms)
    : store_(store),
      limits_(limits),
      now_ms_(std::move(now_ms)),
      bucket_{limits.adds_per_second, static_cast<double>(limits.add_burst)},
      per_name_(attempt_rule(limits.login_attempts_per_name, limits)),
      per_client_(attempt_rule(limits.login_attempts_per_client, limits)) {}

bool ClientPacing::on_this_machine(std::string_view client) {
    return client.starts_with("127.") || client == "::/64";
}

bool ClientPacing::exempt(std::string_view client) const {
    return !limits_.pace_loopback && on_this_machine(client);
}

bool ClientPacing::allow(std::string_view kind, std::string_view client) {
    if (exempt(client)) return true;
    // The kind is part of the key, so each kind has its own bucket per client under the one shared
    // rule.
    return store_.take_token(std::string(kind) + ":" + std::string(client), bucket_, now_ms_());
}

std::int64_t ClientPacing::begin_login(std::string_view client, std::uint64_t account_id) {
    if (exempt(client)) return 0;
    const std::int64_t now = now_ms_();
    const std::string client_key = "login:" + std::string(client);
    // A client refused here returns before the name's count is touched.
    if (const std::int64_t wait = store_.count_attempt(client_key, per_client_, now)) return wait;
    const std::string name_key = "login:" + std::to_string(account_id) + "@" + std::string(client);
    const std::int64_t wait = store_.count_attempt(name_key, per_name_, now);
    if (wait) store_.uncount_attempt(client_key, false);  // not judged after all
    return wait;
}

void ClientPacing::end_login(std::string_view client, std::uint64_t account_id, bool success) {
    // A failed login leaves both counts standing, and an exempt client was never counted, so there
    // is nothing to take back.
    if (!success || exempt(client)) return;
    store_.uncount_attempt("login:" + std::string(client), false);
    store_.uncount_attempt("login:" + std::to_string(account_id) + "@" + std::string(client), true);
}

}  // namespace online
