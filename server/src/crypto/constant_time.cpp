#include "crypto/constant_time.h"

#include <cstddef>

namespace online {

bool constant_time_equal(std::string_view received, std::string_view expected) {
    // Volatile keeps the compiler from turning the loop into an early-exit comparison.
    volatile unsigned char difference = received.size() == expected.size() ? 0 : 1;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        // Branches only on the received length, which the sender knows anyway.
        const unsigned char got = i < received.size() ? static_cast<unsigned char>(received[i]) : 0;
        difference = difference | (got ^ static_cast<unsigned char>(expected[i]));
    }
    return difference == 0;
}

}  // namespace online
