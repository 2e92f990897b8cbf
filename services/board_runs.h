// The board's verified runs, as the game speaks to them: a run ticket (a fresh seed and a
// one-use token the next run carries in its recording), the upload of a run's recording, which
// the board flies again before it takes the run's score, and the download of a pilot's run.
//
//   POST webURL + privateCode + "/runs/start"           -> {"ticket", "seed", "expires_at"}
//   POST webURL + privateCode + "/runs?name=NAME", body -> {"verified": true, "score", ...}
//                                                          or 422 {"verified": false, "reason"}
//   GET  webURL + publicCode + "/runs/NAME"              -> the recording
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

// The largest recording the board takes, and so the largest the game downloads.
inline constexpr size_t kMaxRunBytes = 4u << 20;

std::string RunTicketAddress();
std::string RunUploadAddress(const std::string& name);
std::string RunDownloadAddress(const std::string& name);

struct RunTicket {
    std::string token;      // hexadecimal, as the board hands it out
    uint64_t seed = 0;      // the run's seed
    int64_t expiresAt = 0;  // Unix seconds, by the board's clock
};
// A decimal 64-bit unsigned whole number, digits only.
bool ReadDecimal(std::string_view text, uint64_t& out);
// A ticket answer; false for anything but a whole, well-formed one.
bool ReadRunTicket(std::string_view answer, RunTicket& out);

struct UploadAnswer {
    enum class Kind {
        Verified,  // the board flew the run and keeps it
        Refused,   // the board flew or read it and refused it, for `reason`
        Failed,    // no verdict: the board is out of reach, busy, or has no runs (`reason`)
    };
    Kind kind = Kind::Failed;
    int32_t score = 0;     // Verified: the score the board found
    bool offline = false;  // Verified: a run without a ticket
    std::string reason;
};
// What an upload's answer says: `ok`, `body` and `error` as the transport reports them.
UploadAnswer ReadUploadAnswer(bool ok, const std::string& body, const std::string& error);

// A short digest of a recording's bytes (its size and a 64-bit hash), to know a run the board
// has verified already.
std::string RecordingDigest(std::span<const uint8_t> recording);
