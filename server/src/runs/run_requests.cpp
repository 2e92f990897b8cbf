/*
 * Answers the HTTP requests for verified runs. handle splits the path and passes its parts to
 * start, upload or download, each of which compares the board's code before anything else. start
 * stores the hash of a fresh token with a seed and two times; upload hashes the token named in the
 * recording to find that entry again, has the pool fly the recording, and keeps it through
 * accept_run. download gives back the recording held for a name.
 */
#include "runs/run_requests.h"

#include <cstring>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <vector>

#include "board/name_codec.h"
#include "crypto/constant_time.h"
#include "crypto/random_bytes.h"
#include "crypto/sha256.h"
#include "http/target.h"
#include "pacing/client_pacing.h"
#include "runs/run_checks.h"
#include "runs/verifier_pool.h"

namespace online {
namespace {

constexpr std::size_t kTokenBytes = 32;
// How long a client should wait when every verification worker is busy.
constexpr const char* kBusyRetrySeconds = "5";

Reply json(int status, const nlohmann::json& value) {
    // The replace handler puts U+FFFD for bytes that are not valid UTF-8, where dump would
    // otherwise throw. Reasons can come from the worker's report, whose text is not checked here.
    Reply reply = Reply::text(
        status, value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n");
    reply.content_type = "application/json";
    return reply;
}

// A run that is not verified: 422 with the reason.
Reply not_verified(std::string_view reason) {
    return json(422, {{"verified", false}, {"reason", reason}});
}

Reply busy(std::string_view reason) {
    Reply reply = Reply::text(503, std::string(reason) + "\n");
    reply.headers.emplace_back("Retry-After", kBusyRetrySeconds);
    return reply;
}

// Paced like adds: `what` ("run tickets", "uploads") came too fast from this client.
Reply slow_down(std::string_view what) {
    Reply reply = Reply::text(429, "too many " + std::string(what) + " from here; wait a moment\n");
    reply.headers.emplace_back("Retry-After", "1");
    return reply;
}

Reply method_not_allowed(std::string_view allowed) {
    Reply reply = Reply::text(405, "method not allowed\n");
    reply.headers.emplace_back("Allow", std::string(allowed));
    return reply;
}

// The views point at string literals, so they stay valid after the return. `accepted` gives an
// empty text, and upload asks only about the other outcomes.
std::string_view accept_refusal(AcceptOutcome outcome) {
    switch (outcome) {
        case AcceptOutcome::ticket_used:
            return "the run's ticket was used already";
        case AcceptOutcome::already_known:
            return "this recording was accepted before";
        case AcceptOutcome::ticket_missing:
            return "the run's ticket is not one this board handed out";
        case AcceptOutcome::accepted:
            break;
    }
    return "";
}

std::uint64_t random_seed() {
    const std::string bytes = random_bytes(sizeof(std::uint64_t));
    std::uint64_t seed = 0;
    // memcpy fills the integer without alignment or aliasing trouble, and the byte order does not
    // matter for a random value.
    std::memcpy(&seed, bytes.data(), sizeof seed);
    return seed;
}

}  // namespace

// The store, pool and pacing are not owned and must outlive this object. A null `pool` makes
// uploads end in 503, and a null `pacing` turns pacing off.
RunRequests::RunRequests(RunStore& store, BoardCodes codes, VerifierPool* pool,
                         std::function<std::int64_t()> now_ms, ClientPacing* pacing,
                         std::chrono::seconds ticket_lifetime)
    : store_(store),
      codes_(std::move(codes)),
      pool_(pool),
      now_ms_(std::move(now_ms)),
      pacing_(pacing),
      ticket_lifetime_(ticket_lifetime) {}

bool RunRequests::is_run_request(std::string_view path_after_prefix) {
    const std::vector<std::string_view> parts = split_path(path_after_prefix);
    // handle does not look at the second part again, so a path has to pass this test before it is
    // given to handle.
    return parts.size() >= 2 && parts[1] == "runs";
}

Reply RunRequests::handle(std::string_view method, std::string_view path_after_prefix,
                          std::string_view query, const std::string& body,
                          std::string_view client) {
    const std::vector<std::string_view> parts = split_path(path_after_prefix);
    const bool read = method == "GET" || method == "HEAD";
    if (parts.size() == 2) {
        return method == "POST" ? upload(parts[0], query, body, client)
                                : method_not_allowed("POST");
    }
    if (parts.size() != 3) return Reply::text(404, "no such request\n");
    // GET and HEAD fall through to download, so a run kept under the name "start" can still be
    // fetched; other methods mean the ticket request.
    if (parts[2] == "start" && !read) {
        return method == "POST" ? start(parts[0], client) : method_not_allowed("POST");
    }
    return read ? download(parts[0], parts[2]) : method_not_allowed("GET, HEAD");
}

Reply RunRequests::start(std::string_view code, std::string_view client) {
    // The comparison takes constant time so that the answer's delay does not tell how much of a
    // guessed code was right.
    if (!constant_time_equal(code, codes_.write_code)) return Reply::text(403, "wrong code\n");
    if (pacing_ && !pacing_->allow("ticket", client)) return slow_down("run tickets");
    const std::string token = to_hex(random_bytes(kTokenBytes));
    StoredTicket ticket;
    ticket.seed = random_seed();
    ticket.issued_at_ms = now_ms_();
    // Stored in milliseconds, while the reply gives whole seconds, rounded down. The default
    // lifetime of two hours adds 7,200,000 ms.
    ticket.expires_at_ms =
        ticket.issued_at_ms +
        std::chrono::duration_cast<std::chrono::milliseconds>(ticket_lifetime_).count();
    // Only the token's hash is stored: the store never holds a ticket that could be used.
    store_.save_ticket(sha256_hex(token), ticket, ticket.issued_at_ms);
    // The seed is a decimal string: a JSON number loses 64-bit values in a browser.
    return json(200, {{"ticket", token},
                      {"seed", std::to_string(ticket.seed)},
                      {"expires_at", ticket.expires_at_ms / 1000}});
}

Reply RunRequests::upload(std::string_view code, std::string_view query, const std::string& body,
                          std::string_view client) {
    if (!constant_time_equal(code, codes_.write_code)) return Reply::text(403, "wrong code\n");
    std::optional<std::string> name;
    if (const std::optional<QueryParams> params = parse_query(query)) {
        for (const auto& [key, value] : *params) {
            // Other keys are ignored, but a second name is refused rather than one of the two
            // being picked.
            if (key != "name") continue;
            if (name) return Reply::text(400, "name is given twice\n");
            name = value;
        }
    } else {
        return Reply::text(400, "the query holds a broken %-escape\n");
    }
    if (!name) return Reply::text(400, "the upload needs ?name=NAME\n");
    if (const std::string_view problem = name_problem(*name); !problem.empty()) {
        return Reply::text(400, std::string(problem) + "\n");
    }
    if (body.empty()) return Reply::text(400, "the body must hold the run's recording\n");
    // Malformed requests have been turned away by now and spend none of the client's allowance;
    // the costly hashing and flying come after.
    if (pacing_ && !pacing_->allow("upload", client)) return slow_down("uploads");
    if (!pool_) return busy("runs cannot be verified on this server");

    const std::string digest = sha256_hex(body);
    // Spares the flight for a recording that is already known. accept_run can still answer
    // `already_known` if the same one gets in during the flight.
    if (store_.knows_recording(digest)) return not_verified("this recording was accepted before");
    // Read before the job is queued, so that waiting for a worker neither expires the ticket nor
    // lengthens the time its frames are measured against.
    const std::int64_t now_ms = now_ms_();
    // Filled in by the check below, which runs on a pool thread while verify blocks here, so
    // capturing locals by reference holds. It stays empty for an offline run, which accept_run
    // takes to mean no ticket.
    std::string token_hash;
    const Verification verification =
        pool_->verify(std::make_shared<const std::string>(body),
                      [&](const WorkerSummary& summary) -> std::optional<std::string> {
                          std::optional<StoredTicket> ticket;
                          if (summary.ticket != kOfflineTicket) {
                              token_hash = sha256_hex(summary.ticket);
                              ticket = store_.find_ticket(token_hash);
                          }
                          return refuse_before_flight(summary, ticket, now_ms);
                      });
    // `busy` and `failed` say nothing about the run, so they become 503 and the client may send it
    // again; `refused` is a verdict on the recording and becomes 422.
    switch (verification.status) {
        case Verification::Status::busy:
            return busy("every verification worker is busy; try again in a moment");
        case Verification::Status::failed:
            return busy(verification.reason);
        case Verification::Status::refused:
            return not_verified(verification.reason);
        case Verification::Status::flown:
            break;
    }
    // Only `flown` gets this far, and the pool sets that status only with both the summary and the
    // result filled in, so neither dereference can meet an empty optional.
    const WorkerSummary& summary = *verification.summary;
    if (auto refusal = refuse_after_flight(summary, *verification.result)) {
        return not_verified(*refusal);
    }
    VerifiedRun run;
    // The figures kept are those the flight gave, not those the file claims.
    run.score = verification.result->score;
    run.stars = verification.result->stars;
    run.proof = summary.ticket == kOfflineTicket ? RunProof::offline : RunProof::ticket;
    run.verified_at = now_ms_() / 1000;
    run.recording = body;
    // The ticket was free at the early check, but another upload may have taken it during the
    // flight, so this single step decides.
    const AcceptOutcome outcome = store_.accept_run(token_hash, digest, *name, run);
    if (outcome != AcceptOutcome::accepted) return not_verified(accept_refusal(outcome));
    return json(200, {{"verified", true},
                      {"score", run.score},
                      {"stars", run.stars},
                      {"offline", run.proof == RunProof::offline}});
}

Reply RunRequests::download(std::string_view code, std::string_view escaped_name) {
    if (!constant_time_equal(code, codes_.read_code)) return Reply::text(403, "wrong code\n");
    std::string_view problem;
    const std::optional<std::string> name = decode_board_name(escaped_name, problem);
    if (!name) return Reply::text(400, std::string(problem) + "\n");
    // `true` asks for the recording as well, which is the body of the reply.
    std::optional<VerifiedRun> run = store_.verified_run(*name, true);
    if (!run) return Reply::text(404, "no verified run of this name\n");
    Reply reply;
    reply.content_type = "application/octet-stream";
    // Only the recording is moved out of `run`; its score and stars are still read below.
    reply.body = std::make_shared<const std::string>(std::move(run->recording));
    reply.headers.emplace_back("X-Run-Score", std::to_string(run->score));
    reply.headers.emplace_back("X-Run-Stars", std::to_string(run->stars));
    return reply;
}

}  // namespace online
