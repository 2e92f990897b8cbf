#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "pacing/pace_store.h"
#include "pacing/pacing_limits.h"

namespace online {

// The server's pacing of its clients, on a PaceStore: requests paced by a token bucket per
// client (adds, and other uploads that may follow), and logins limited per name and client and
// per client, so that guessing a name's secret from one place is slow while the name's owner
// elsewhere is never shut out. A client is what address_group (http/client_address.h) makes of
// its address: an IPv4 address, or the /64 network of an IPv6 one.
class ClientPacing {
public:
    ClientPacing(PaceStore& store, PacingLimits limits, std::function<std::int64_t()> now_ms);

    // Takes a token of the client's bucket for requests of `kind` ("add", ...); false when the
    // client has to slow down.
    bool allow(std::string_view kind, std::string_view client);

    // Before a login's secret is judged against the account `account_id`: 0 when it may be,
    // else the milliseconds until the client may try that name (or any name) again.
    std::int64_t begin_login(std::string_view client, std::uint64_t account_id);
    // After the judgement: a success takes its attempt back and clears the name's count.
    void end_login(std::string_view client, std::uint64_t account_id, bool success);

    // 127.0.0.0/8, and ::/64, which holds ::1 and nothing a network hands out.
    static bool on_this_machine(std::string_view client);

private:
    bool exempt(std::string_view client) const;

    PaceStore& store_;
    const PacingLimits limits_;
    std::function<std::int64_t()> now_ms_;
    const BucketRule bucket_;
    const AttemptRule per_name_;
    const AttemptRule per_client_;
};

}  // namespace online
