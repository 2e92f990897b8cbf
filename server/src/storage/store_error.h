#pragma once

#include <stdexcept>

namespace online {

// A storage backend failed (database error, Redis unreachable). The request is answered 503.
class StoreError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The backend did not answer in time (Redis stalled, the database file locked elsewhere):
// trying again at once would only make the client wait longer.
class StoreTimeout : public StoreError {
public:
    using StoreError::StoreError;
};

}  // namespace online
