// The pacing's request keys: any text as a client address gives a short printable key, the
// and an IPv4 key read as an address gives itself again; and any run of requests,
// on any clock, never lets a client add more than its burst and its refill allow.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>
#include <string_view>

#include "pacing/client_key.h"
#include "pacing/client_pacing.h"
#include "pacing/memory_pace_store.h"

namespace {

void Check(bool holds) {
    if (!holds) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    // The first byte is a clock step per request; the rest is addresses, one per line.
    const int step_ms = data[0] * 8;
    std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);

    online::MemoryPaceStore store;
    online::PacingLimits limits;
    limits.add_burst = 3;
    std::int64_t now = 0;
    online::ClientPacing pacing(store, limits, [&] { return now; });
    std::map<std::string, int> allowed;
    while (!rest.empty()) {
        const std::size_t end = std::min(rest.find('\n'), rest.size());
        const std::string_view address = rest.substr(0, end);
        rest.remove_prefix(std::min(end + 1, rest.size()));

        const std::string key = online::client_key(address);
        Check(!key.empty() && key.size() <= 48);
        for (const char c : key) Check(c > 0x20 && c < 0x7f);
        const bool prefix = key.find("::/64") != std::string::npos;
        if (!prefix) Check(online::client_key(key) == key);  // an IPv4 key is its own address
        if (online::is_loopback_address(address)) Check(key != "unknown");

        now += step_ms;
        if (pacing.allow("add", address)) ++allowed[key];
        Check(allowed[key] <= limits.add_burst + now / 1000 + 1);
        pacing.end_login(address, 7, pacing.begin_login(address, 7) == 0);
    }
    return 0;
}
