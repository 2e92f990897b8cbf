/*
 * Wraps one hiredis connection and separates two kinds of failure. When no reply arrives, command
 * throws and marks the connection broken for good; when Redis answers with an error, the reply is
 * returned and the caller must test it with is_error.
 */
#include "storage/redis/redis_connection.h"

#include <hiredis/hiredis.h>
#include <sys/time.h>

#include <cerrno>
#include <cstring>
#include <string_view>

#include "storage/store_error.h"

namespace online {
namespace {

// Limits connecting and, separately, later reads and writes. The time-out message in command
// states the 2 s too.
constexpr timeval kTimeout = {2, 0};

}  // namespace

void RedisReplyDeleter::operator()(redisReply* reply) const {
    // Frees nested elements as well, so the elements of an array reply must not be freed on their
    // own.
    freeReplyObject(reply);
}

RedisConnection::RedisConnection(const std::string& host, int port, int database) {
    context_ = redisConnectWithTimeout(host.c_str(), port, kTimeout);
    if (!context_ || context_->err) {
        const std::string reason = context_ ? context_->errstr : "out of memory";
        // The reason is copied first because errstr lives inside the context. Freeing happens here
        // since a constructor that throws gets no destructor call; redisFree accepts null.
        redisFree(context_);
        context_ = nullptr;
        throw StoreError("cannot reach Redis at " + host + ":" + std::to_string(port) + ": " +
                         reason);
    }
    redisSetTimeout(context_, kTimeout);
    // A new connection already starts on database 0.
    if (database != 0) {
        const std::string index = std::to_string(database);
        RedisReply reply = command({"SELECT", index});
        if (is_error(*reply))
            throw StoreError("Redis SELECT failed: " + std::string(reply_text(*reply)));
    }
}

RedisConnection::~RedisConnection() {
    redisFree(context_);
}

RedisReply RedisConnection::command(const std::vector<std::string_view>& arguments) {
    if (broken_) throw StoreError("Redis connection is broken");
    std::vector<const char*> pointers;
    std::vector<std::size_t> lengths;
    pointers.reserve(arguments.size());
    lengths.reserve(arguments.size());
    for (const std::string_view argument : arguments) {
        pointers.push_back(argument.data());
        // Explicit lengths let arguments hold zero bytes and need no terminator.
        lengths.push_back(argument.size());
    }
    auto* reply = static_cast<redisReply*>(redisCommandArgv(
        context_, static_cast<int>(arguments.size()), pointers.data(), lengths.data()));
    if (!reply) {
        // After a time-out the answer may still arrive, and a further command would take it for
        // its own.
        broken_ = true;
        // hiredis reports its socket time-out as the failed read's EAGAIN.
        const bool timed_out = context_->err == REDIS_ERR_IO &&
                               std::string_view(context_->errstr) == std::strerror(EAGAIN);
        if (timed_out) throw StoreTimeout("Redis did not answer within 2 s");
        throw StoreError(std::string("Redis connection failed: ") + context_->errstr);
    }
    return RedisReply(reply);
}

std::string_view reply_text(const redisReply& reply) {
    // Replies without text, such as nil or an integer, give an empty view. Otherwise the view
    // points into the reply and must not outlive it.
    if (!reply.str) return {};
    return std::string_view(reply.str, reply.len);
}

bool is_error(const redisReply& reply) {
    return reply.type == REDIS_REPLY_ERROR;
}

}  // namespace online
