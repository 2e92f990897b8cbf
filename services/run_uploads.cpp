/*
 * Picks the kept best run, posts it to the board and records the verdict. SendNewBest does the
 * whole round by itself, while Upload hands back a Pending for the caller to watch and settle.
 * Both go through Send, which tracks the transport being waited on, and Settle stores a digest
 * that RunToUploadFor later uses to skip the same recording.
 */
#include "services/run_uploads.h"

#include "platform/engine/log.h"
#include "platform/engine/world.h"
#include "platform/prefs/current.h"
#include "platform/replay/replay.h"
#include "platform/runs/run_library.h"
#include "platform/ui/notice_overlay.h"
#include "run/store_keys.h"
#include "services/board_lines.h"
#include "services/leaderboard_database.h"

namespace run_uploads {

namespace {

// The transport an upload is waiting on, if any (a replay's own never answers).
const net::Http* uploadingOn = nullptr;

// Each key holds a single digest, so just the latest verified run and the latest refused run are
// recognised.
bool Known(std::span<const uint8_t> recording) {
    prefs::Store& store = prefs::Current();
    const std::string digest = RecordingDigest(recording);
    return (store.HasKey(kVerifiedKey) && store.GetString(kVerifiedKey) == digest) ||
           (store.HasKey(kRefusedKey) && store.GetString(kRefusedKey) == digest);
}

bool HasBoard() {
    return !LeaderboardDatabase::webURL.empty() && !LeaderboardDatabase::privateCode.empty();
}

void Send(const std::string& name, std::span<const uint8_t> recording, net::Callback done) {
    // Set before sending, so that an answer arriving within the call clears it and is not
    // overwritten afterwards.
    uploadingOn = &net::Current();
    net::Current().Send(
        UploadRequest(name, recording),
        [done = std::move(done)](bool ok, const std::string& body, const std::string& error) {
            // Cleared before done runs, so InFlight is already false there and done may start
            // another upload.
            uploadingOn = nullptr;
            done(ok, body, error);
        });
}

}  // namespace

// An upload left waiting on a transport that is no longer current does not count, so it cannot
// block new ones.
bool InFlight() {
    return uploadingOn && uploadingOn == &net::Current();
}

void SendNewBest() {
    const std::string name = PlayerName();
    if (!HasBoard() || name.empty() || InFlight()) return;
    // A threshold of 0 takes the kept best run whatever non-negative score it has.
    std::optional<std::vector<uint8_t>> best = RunToUploadFor(0);
    replay::Summary summary;
    if (!best || !replay::ReadSummary(*best, &summary, nullptr)) return;
    // An offline run can go up at any time; a ticketed one only while its ticket lives.
    if (summary.ticket == "offline" || summary.score <= 0) return;
    // The bytes must outlive this call, because Settle digests them when the answer arrives; the
    // callback shares their ownership.
    auto kept = std::make_shared<std::vector<uint8_t>>(std::move(*best));
    prefs::Store* store = &prefs::Current();
    Send(name, *kept, [kept, store](bool ok, const std::string& body, const std::string& error) {
        // Settling now would write this run's digest into a different store.
        if (store != &prefs::Current()) return;  // the store that sent it has gone
        Settle(ReadUploadAnswer(ok, body, error), *kept);
    });
}

// The recording is copied into the request, so the span need only last for this call. The callback
// holds its own share of the state, so the caller may drop the result early.
std::shared_ptr<net::Pending> Upload(const std::string& name, std::span<const uint8_t> recording) {
    auto state = std::make_shared<net::Pending>();
    Send(name, recording, [state](bool ok, const std::string& body, const std::string& error) {
        state->ok = ok;
        state->body = body;
        state->error = error;
        // Set last, once the other fields hold the answer.
        state->done = true;
    });
    return state;
}

std::string PlayerName() {
    prefs::Store& store = prefs::Current();
    // The key's presence alone counts as logged in; its value is not read.
    if (!store.HasKey(store_key::kFacebookLogged)) return {};
    return store.GetString(store_key::kDeviceId);
}

std::optional<std::vector<uint8_t>> RunToUploadFor(int score) {
    runs::RunLibrary* library = runs::Current();
    std::vector<uint8_t> best;
    replay::Summary summary;
    if (!library || !library->BestRun(&best, &summary)) return std::nullopt;
    // A best run of 900 cannot stand behind a score of 1000. The cheap score test goes first and
    // spares computing the digest.
    if (summary.score < score || Known(best)) return std::nullopt;
    if (best.size() > kMaxRunBytes) {
        engine::Debug::Log("Run not uploaded: larger than the board takes");
        return std::nullopt;
    }
    return best;
}

net::Request UploadRequest(const std::string& name, std::span<const uint8_t> recording) {
    net::Request r;
    r.method = "POST";
    r.url = RunUploadAddress(name);
    r.headers.emplace_back("Content-Type", "application/octet-stream");
    r.body.assign(recording.begin(), recording.end());
    return r;
}

// A failed upload also returns true and stores no digest, so the same run can be sent again.
bool Settle(const UploadAnswer& answer, std::span<const uint8_t> recording) {
    switch (answer.kind) {
        case UploadAnswer::Kind::Verified:
            prefs::Current().SetString(kVerifiedKey, RecordingDigest(recording));
            engine::Debug::Log("Run verified: " + std::to_string(answer.score));
            return true;
        case UploadAnswer::Kind::Refused:
            prefs::Current().SetString(kRefusedKey, RecordingDigest(recording));
            engine::Debug::Log("Run refused: " + LogSafeLine(answer.reason));
            // Without a current world the notice is skipped, but the refusal is still stored and
            // logged.
            if (engine::World::current)
                ui::ShowNotice(*engine::World::current,
                               kRefusedNotice + LogSafeLine(answer.reason));
            return false;
        case UploadAnswer::Kind::Failed:
            break;
    }
    // Both codes are masked, so a reason that quotes them does not carry them into the log.
    engine::Debug::Log("Run upload failed: " +
                       LogSafeLine(MaskSecrets(answer.reason, {LeaderboardDatabase::privateCode,
                                                               LeaderboardDatabase::publicCode})));
    return true;
}

}  // namespace run_uploads
