#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct redisContext;
struct redisReply;

namespace online {

struct RedisReplyDeleter {
    void operator()(redisReply* reply) const;
};
using RedisReply = std::unique_ptr<redisReply, RedisReplyDeleter>;

// One blocking connection to a Redis server. Arguments are sent as separate binary-safe
// strings, never spliced into a command line.
class RedisConnection {
public:
    RedisConnection(const std::string& host, int port, int database);
    ~RedisConnection();
    RedisConnection(const RedisConnection&) = delete;
    RedisConnection& operator=(const RedisConnection&) = delete;

    // Sends one command; throws StoreError when the connection fails (it is then broken).
    // An error answered by Redis comes back as a reply of error type.
    RedisReply command(const std::vector<std::string_view>& arguments);

    bool broken() const { return broken_; }

private:
    redisContext* context_ = nullptr;
    bool broken_ = false;
};

// Text of an error, status or string reply.
std::string_view reply_text(const redisReply& reply);
bool is_error(const redisReply& reply);

}  // namespace online
