// The board's requests as the server answers them, on a board kept in memory: any path after
// "/lb/" is answered with a known status, and the download stays well-formed (one line of seven
// "|"-separated fields per entry) whatever names were added, on a board that takes adds as they
// come and on one that takes only scores its verified runs reach.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "board/board_requests.h"
#include "board/board_store.h"
#include "board/name_codec.h"

namespace {

void Check(bool holds) {
    // The fuzzer reports an abort as a crash and keeps the input; unlike assert, this also works
    // when NDEBUG is set.
    if (!holds) std::abort();
}

class MemoryBoard final : public online::BoardStore {
public:
    online::SubmitOutcome submit_score(std::string_view name, std::int32_t score, std::int64_t now,
                                       std::size_t max_entries) override {
        const bool known = entries_.count(std::string(name)) > 0;
        if (!known && entries_.size() >= max_entries) return online::SubmitOutcome::board_full;
        auto [it, added] = entries_.try_emplace(std::string(name));
        online::BoardEntry& e = it->second;
        if (!added && score <= e.score) return online::SubmitOutcome::kept;
        if (added) {
            e.name = name;
            e.first_seen = now;
        }
        e.score = score;
        e.reached_at = now;
        e.sequence = ++sequence_;
        ++version_;
        return online::SubmitOutcome::improved;
    }
    void clear_board() override {
        entries_.clear();
        ++version_;
    }
    bool remove_entry(std::string_view name) override {
        ++version_;
        return entries_.erase(std::string(name)) > 0;
    }
    std::uint64_t board_version() override { return version_; }
    online::BoardSnapshot top_entries(std::size_t limit) override {
        online::BoardSnapshot snapshot{version_, {}};
        for (const auto& [name, entry] : entries_) snapshot.entries.push_back(entry);
        std::sort(snapshot.entries.begin(), snapshot.entries.end(),
                  [](const auto& a, const auto& b) {
                      return a.score != b.score ? a.score > b.score : a.sequence < b.sequence;
                  });
        if (snapshot.entries.size() > limit) snapshot.entries.resize(limit);
        return snapshot;
    }

private:
    std::map<std::string, online::BoardEntry> entries_;
    std::int64_t sequence_ = 0;
    std::uint64_t version_ = 0;
};

const online::BoardCodes& Codes() {
    static const online::BoardCodes codes{std::string(44, 'W'), std::string(24, 'f'),
                                          std::string(44, 'A')};
    return codes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    MemoryBoard board;
    // The first byte picks the code the paths start with, so the fuzzer gets past the check,
    // and whether the board is verified (a name of even length holds a verified run of 500);
    // the rest is one path per line.
    online::BoardRequests::VerifiedScore verified;
    if (data[0] & 4)
        verified = [](std::string_view name) -> std::optional<std::int32_t> {
            if (name.size() % 2 != 0) return std::nullopt;
            return 500;
        };
    online::BoardRequests requests(
        board, Codes(), {50, 40}, [] { return std::int64_t{1700000000}; }, nullptr, verified);
    const std::string prefixes[] = {Codes().write_code + "/", Codes().read_code + "/",
                                    Codes().admin_code + "/", ""};
    const std::string& prefix = prefixes[data[0] % 4];
    std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
    while (!rest.empty()) {
        const std::size_t end = std::min(rest.find('\n'), rest.size());
        const online::Reply reply = requests.handle(prefix + std::string(rest.substr(0, end)));
        Check(reply.status == 200 || reply.status == 400 || reply.status == 403 ||
              reply.status == 404 || reply.status == 409 || (verified && reply.status == 422));
        rest.remove_prefix(std::min(end + 1, rest.size()));
    }
    const online::Reply pipe = requests.handle(Codes().read_code + "/pipe/");
    Check(pipe.status == 200 && pipe.body);
    std::string_view body = *pipe.body;
    while (!body.empty()) {
        const std::size_t end = body.find('\n');
        Check(end != std::string_view::npos);
        const std::string_view line = body.substr(0, end);
        Check(std::count(line.begin(), line.end(), '|') == 6);
        const std::string_view name = line.substr(0, line.find('|'));
        Check(online::name_problem(name).empty());
        body.remove_prefix(end + 1);
    }
    return 0;
}
