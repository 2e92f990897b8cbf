#pragma once

#include <stdexcept>

namespace online {

// A storage backend failed (database error, Redis unreachable). The request is answered 500.
class StoreError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace online
