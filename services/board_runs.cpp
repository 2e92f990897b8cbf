/*
 * Builds the addresses for run requests and turns the board's answers into plain structs; sending
 * is left to the callers. Reading a ticket is all or nothing: values gather in a local RunTicket,
 * and the caller's is written only after the checks have passed. An upload answer starts as Failed
 * and becomes Verified or Refused only on clear evidence, so a garbled body does not count as a
 * verdict.
 */
#include "services/board_runs.h"

#include <nlohmann/json.hpp>

#include "platform/net/http.h"
#include "platform/net/url_escape.h"
#include "services/leaderboard_database.h"

std::string RunTicketAddress() {
    return LeaderboardDatabase::webURL + LeaderboardDatabase::privateCode + "/runs/start";
}

std::string RunUploadAddress(const std::string& name) {
    return LeaderboardDatabase::webURL + LeaderboardDatabase::privateCode +
           "/runs?name=" + net::EscapeURL(name);
}

std::string RunDownloadAddress(const std::string& name) {
    return LeaderboardDatabase::webURL + LeaderboardDatabase::publicCode + "/runs/" +
           net::EscapeURL(name);
}

namespace {

// The longest token the game keeps: the board's are 64 hexadecimal digits.
constexpr size_t kMaxTokenLength = 256;

bool IsHexToken(const std::string& token) {
    if (token.empty() || token.size() > kMaxTokenLength) return false;
    for (char c : token)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F')))
            return false;
    return true;
}

}  // namespace

// Twenty digits are enough for the largest uint64_t, 18446744073709551615; leading zeros count
// towards that limit. On failure `out` keeps its old value.
bool ReadDecimal(std::string_view text, uint64_t& out) {
    if (text.empty() || text.size() > 20) return false;
    uint64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        const auto digit = static_cast<uint64_t>(c - '0');
        // Tested before the multiplication, because unsigned overflow would wrap silently. With
        // value 1844674407370955161 a next digit 5 passes and gives UINT64_MAX, while a 6 lowers
        // the bound to 1844674407370955160 and is refused.
        if (value > (UINT64_MAX - digit) / 10) return false;
        value = value * 10 + digit;
    }
    out = value;
    return true;
}

namespace {

nlohmann::json Parse(std::string_view text) {
    // With the last argument false, broken JSON yields a discarded value instead of an exception;
    // that value is not an object, so the readers' object checks turn it away.
    return nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
}

bool IsTrue(const nlohmann::json& j, const char* field) {
    if (!j.is_object()) return false;
    const auto it = j.find(field);
    return it != j.end() && it->is_boolean() && it->get<bool>();
}

// The first line of a plain answer, short enough for a message.
std::string FirstLine(const std::string& text) {
    std::string line = text.substr(0, text.find('\n'));
    if (line.size() > 200) line.resize(200);
    return line;
}

}  // namespace

bool ReadRunTicket(std::string_view answer, RunTicket& out) {
    const nlohmann::json j = Parse(answer);
    if (!j.is_object()) return false;
    const auto token = j.find("ticket");
    const auto seed = j.find("seed");
    const auto expires = j.find("expires_at");
    if (token == j.end() || !token->is_string() || seed == j.end() || expires == j.end() ||
        !expires->is_number_integer())
        return false;
    RunTicket t;
    t.token = token->get<std::string>();
    if (!IsHexToken(t.token)) return false;
    // The board writes the seed as text (a JSON number loses 64-bit values in a browser).
    if (seed->is_string()) {
        if (!ReadDecimal(seed->get<std::string>(), t.seed)) return false;
    } else if (seed->is_number_unsigned()) {
        t.seed = seed->get<uint64_t>();
    } else {
        return false;
    }
    t.expiresAt = expires->get<int64_t>();
    out = std::move(t);
    return true;
}

UploadAnswer ReadUploadAnswer(bool ok, const std::string& body, const std::string& error) {
    UploadAnswer a;
    const nlohmann::json j = Parse(body);
    const int status = net::StatusOfError(error);
    if (ok) {
        // IsTrue also proves that j is an object, and contains that the key is there; indexing a
        // const json with a missing key is undefined.
        if (IsTrue(j, "verified") && j.contains("score") && j["score"].is_number_integer()) {
            a.kind = UploadAnswer::Kind::Verified;
            a.score = j["score"].get<int32_t>();
            a.offline = IsTrue(j, "offline");
        } else {
            a.reason = "the board's answer was not understood";
        }
        return a;
    }
    // A 422 without a text reason is no verdict and falls through to Failed.
    if (status == 422 && j.is_object() && j.contains("reason") && j["reason"].is_string()) {
        a.kind = UploadAnswer::Kind::Refused;
        a.reason = FirstLine(j["reason"].get<std::string>());
        if (a.reason.empty()) a.reason = "the board did not say why";
        return a;
    }
    // Out of reach, busy (503), too many uploads (429), or a board without verified runs.
    a.reason = status != 0 && !body.empty() ? error + ": " + FirstLine(body) : error;
    return a;
}

std::string RecordingDigest(std::span<const uint8_t> recording) {
    uint64_t h = 0xcbf29ce484222325ULL;
    // This is 64-bit FNV-1a: xor first, then multiply, modulo 2^64. An empty recording skips the
    // loop and gives "0:cbf29ce484222325".
    for (uint8_t b : recording) {
        h ^= b;
        h *= 0x100000001b3ULL;
    }
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out = std::to_string(recording.size()) + ":";
    // Takes four bits at a time from the top, so leading zeros stay and the hash part is 16 digits
    // long.
    for (int i = 15; i >= 0; --i) out += kHex[(h >> (4 * i)) & 0xF];
    return out;
}
