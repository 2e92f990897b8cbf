#pragma once

#include <chrono>

namespace online {

// How hard the server paces each client (one IPv4 address, or one IPv6 /64).
struct PacingLimits {
    // Adds: a token bucket, about one a second with room for a burst.
    double adds_per_second = 1;
    int add_burst = 20;
    // Logins whose device secret is judged: after this many within the window, the pair of
    // name and client is paused, and (more loosely) the client for any name.
    int login_attempts_per_name = 5;
    int login_attempts_per_client = 20;
    std::chrono::seconds login_window{600};
    // The first pause; every further one doubles, up to an hour.
    std::chrono::seconds login_pause{60};
    // Whether clients on this machine are paced too (benchmarks switch it off).
    bool pace_loopback = true;
};

}  // namespace online
