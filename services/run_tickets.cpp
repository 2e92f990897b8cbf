#include "services/run_tickets.h"

#include <string>

#include "platform/device/clock.h"
#include "platform/engine/log.h"
#include "platform/engine/random.h"
#include "platform/net/http.h"
#include "platform/prefs/current.h"
#include "platform/recording/recorder.h"
#include "platform/recording/run_hooks.h"
#include "services/board_lines.h"
#include "services/leaderboard_database.h"
#include "services/run_uploads.h"

REGISTER_COMPONENT(RunTicketFetcher);

namespace run_tickets {

namespace {

// The transport a fetch is waiting on, if any: a replay's own transport never answers, and
// must not hold back the game's.
const net::Http* fetchingOn = nullptr;

bool HasBoard() {
    return !LeaderboardDatabase::webURL.empty() && !LeaderboardDatabase::privateCode.empty();
}

std::optional<RunTicket> Kept(prefs::Store& store) {
    RunTicket t;
    t.token = store.GetString(kTicketKey);
    uint64_t expires = 0;
    if (t.token.empty() || !ReadDecimal(store.GetString(kSeedKey), t.seed) ||
        !ReadDecimal(store.GetString(kExpiresKey), expires))
        return std::nullopt;
    t.expiresAt = static_cast<int64_t>(expires);
    return t;
}

// The store has no removal: an empty token is no ticket.
void Forget(prefs::Store& store) {
    if (store.HasKey(kTicketKey)) store.SetString(kTicketKey, "");
}

void Keep(prefs::Store& store, const RunTicket& t) {
    // A device clock far off the board's: the ticket lives its usual time from now.
    const int64_t now = NowUnixSeconds();
    const int64_t expires = t.expiresAt > now ? t.expiresAt : now + kLifetimeSeconds;
    store.SetString(kTicketKey, t.token);
    store.SetString(kSeedKey, std::to_string(t.seed));
    store.SetString(kExpiresKey, std::to_string(expires));
}

}  // namespace

int64_t NowUnixSeconds() {
    const device::Clock& clock = device::CurrentClock();
    static const int64_t epoch = device::DateTime::FromParts(1970, 1, 1)->ticks;
    return (clock.ToUtc(clock.Now()).ticks - epoch) / device::kTicksPerSecond;
}

std::optional<RunTicket> Usable() {
    std::optional<RunTicket> t = Kept(prefs::Current());
    if (t && t->expiresAt - NowUnixSeconds() < kSpareSeconds) return std::nullopt;
    return t;
}

void Prepare() {
    // A ticket is of use only to a run that is recorded (nothing records where nobody keeps
    // runs, as in the browser for now).
    if (!HasBoard() || !replay::Recorder::anyoneListening()) return;
    if (fetchingOn == &net::Current() || Usable()) return;
    net::Request request;
    request.method = "POST";
    request.url = RunTicketAddress();
    fetchingOn = &net::Current();
    prefs::Store* store = &prefs::Current();
    net::Current().Send(std::move(request), [store](bool ok, const std::string& body,
                                                    const std::string& error) {
        fetchingOn = nullptr;
        // The store that asked may have gone meanwhile (a replay's, a test's).
        if (store != &prefs::Current()) return;
        RunTicket t;
        if (!ok) {
            engine::Debug::Log("Run ticket not fetched: " +
                               LogSafeLine(MaskSecrets(error, {LeaderboardDatabase::privateCode})));
            return;
        }
        if (!ReadRunTicket(body, t)) {
            engine::Debug::Log("Run ticket not understood");
            return;
        }
        Keep(*store, t);
        engine::Debug::Log("Run ticket kept");
    });
}

void HandToBeginningRun() {
    prefs::Store& store = prefs::Current();
    if (std::optional<RunTicket> t = Usable()) {
        replay::Recorder::SetTicket(t->token);
        engine::Random::SeedNextRun(t->seed);
        engine::Debug::Log("Run flown with the board's ticket");
    }
    // Used or run out: either way it is gone, and the next run's is fetched. The run before
    // this one, if it was a new best, goes up while its own ticket is fresh.
    Forget(store);
    Prepare();
    run_uploads::SendNewBest();
}

void Install() {
    replay::RunHooks::runBeginning = &HandToBeginningRun;
}

}  // namespace run_tickets

void RunTicketFetcher::Reflect(reflect::Builder<RunTicketFetcher>&) {}

void RunTicketFetcher::Start() {
    run_tickets::Prepare();
    run_uploads::SendNewBest();
}
