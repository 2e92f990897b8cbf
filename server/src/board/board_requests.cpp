/*
 * Serves the board's four requests: each path becomes a call on the store or the pipe cache, and
 * the outcome becomes an HTTP status. handle() picks the command from the number and content of
 * the path's parts and hands on the code still unchecked; add, pipe, clear and remove each compare
 * it first and answer 403 on a mismatch. Names pass through decode_name before they reach the
 * store, so it sees decoded, checked text.
 */
#include "board/board_requests.h"

#include <string>
#include <utility>
#include <vector>

#include "board/name_codec.h"
#include "crypto/constant_time.h"
#include "http/target.h"
#include "pacing/client_pacing.h"

namespace online {
namespace {

Reply ok() {
    return Reply::text(200, "OK\n");
}
Reply not_found() {
    return Reply::text(404, "no such request\n");
}
Reply wrong_code() {
    return Reply::text(403, "wrong code\n");
}
// Retry-After counts in seconds, so the client is told to wait one second before it tries again.
Reply slow_down() {
    Reply reply = Reply::text(429, "too many adds from here; wait a moment\n");
    reply.headers.emplace_back("Retry-After", "1");
    return reply;
}
Reply board_full() {
    return Reply::text(409, "the board is full and this score is not above its lowest entry\n");
}
Reply unverified() {
    return Reply::text(422,
                       "no verified run of this name reaches this score: upload the run first\n");
}
Reply bad_request(std::string_view reason) {
    return Reply::text(400, std::string(reason) + "\n");
}

// Decodes and checks a name; on failure `reply` holds the 400 answer.
std::optional<std::string> decode_name(std::string_view escaped, Reply& reply) {
    std::string_view problem;
    std::optional<std::string> name = decode_board_name(escaped, problem);
    if (!name) reply = bad_request(problem);
    return name;
}

}  // namespace

// Members initialise in the order the class declares them, so codes_ must stay declared before
// admin_read_code_, which reads it; the parameter has been moved from by then. Administration code
// "A" and read code "R" give "A_R".
BoardRequests::BoardRequests(BoardStore& store, BoardCodes codes, BoardLimits limits,
                             std::function<std::int64_t()> now_seconds, ClientPacing* pacing,
                             VerifiedScore verified_score)
    : store_(store),
      codes_(std::move(codes)),
      admin_read_code_(codes_.admin_code + "_" + codes_.read_code),
      limits_(limits),
      pipe_cache_(store, limits.pipe_limit),
      now_seconds_(std::move(now_seconds)),
      pacing_(pacing),
      verified_score_(std::move(verified_score)) {}

bool BoardRequests::is_admin_code(std::string_view code) const {
    // Both forms are compared, so the time taken tells nothing about which one came close.
    const bool alone = constant_time_equal(code, codes_.admin_code);
    const bool with_read = constant_time_equal(code, admin_read_code_);
    // An unset administration code would equal an empty received code, so without the emptiness
    // test a path with nothing in the code's place could clear the board.
    return !codes_.admin_code.empty() && (alone || with_read);
}

Reply BoardRequests::handle(std::string_view path_after_prefix, std::string_view client) {
    const std::vector<std::string_view> parts = split_path(path_after_prefix);
    // A code and a command are both needed before parts[0] and parts[1] may be read.
    if (parts.size() < 2) return not_found();
    const std::string_view code = parts[0];
    const std::string_view command = parts[1];
    // The shape of the path decides the request; the code is checked before any argument so
    // that a caller without the code learns nothing about what the board would accept.
    if (command == "add" && parts.size() == 4) {
        return add(code, parts[2], parts[3], client);
    }
    // An empty third part is accepted as well, which lets the command end in a slash; any other
    // third part falls through to 404.
    if (command == "pipe" && (parts.size() == 2 || (parts.size() == 3 && parts[2].empty()))) {
        return pipe(code);
    }
    if (command == "clear" && (parts.size() == 2 || (parts.size() == 3 && parts[2].empty()))) {
        return clear(code);
    }
    if (command == "delete" && parts.size() == 3) return remove(code, parts[2]);
    return not_found();
}

Reply BoardRequests::add(std::string_view code, std::string_view escaped_name,
                         std::string_view score_text, std::string_view client) {
    if (!constant_time_equal(code, codes_.write_code)) return wrong_code();
    Reply refusal;
    const std::optional<std::string> name = decode_name(escaped_name, refusal);
    if (!name) return refusal;
    const std::optional<std::int32_t> score = parse_score(score_text);
    if (!score) return bad_request("score is not a decimal 32-bit integer");
    // Pacing is asked only after the code, name and score have passed, so a malformed add is
    // answered 400 and never reaches the pacing. A null pacing_ turns the limit off.
    if (pacing_ && !pacing_->allow("add", client)) return slow_down();
    if (verified_score_) {
        const std::optional<std::int32_t> verified = verified_score_(*name);
        // The verified score must reach the claimed one: with 500 verified, a claim of 500 goes on
        // to the store, while 501 gets 422, as does a name with no verified run.
        if (!verified || *verified < *score) return unverified();
    }
    // A lower score than the stored one changes nothing and is still "OK": the best one stays.
    if (store_.submit_score(*name, *score, now_seconds_(), limits_.max_entries) ==
        SubmitOutcome::board_full) {
        return board_full();
    }
    return ok();
}

Reply BoardRequests::pipe(std::string_view code) {
    if (!constant_time_equal(code, codes_.read_code)) return wrong_code();
    Reply reply;
    // May block while another download's rebuild finishes, and an exception from the store passes
    // through to the caller of handle().
    reply.body = pipe_cache_.current();
    return reply;
}

Reply BoardRequests::clear(std::string_view code) {
    if (!is_admin_code(code)) return wrong_code();
    store_.clear_board();
    return ok();
}

Reply BoardRequests::remove(std::string_view code, std::string_view escaped_name) {
    if (!is_admin_code(code)) return wrong_code();
    Reply refusal;
    const std::optional<std::string> name = decode_name(escaped_name, refusal);
    if (!name) return refusal;
    // The result is dropped on purpose: deleting a name that is not on the board also answers 200,
    // so a repeated delete does no harm.
    store_.remove_entry(*name);
    return ok();
}

}  // namespace online
