/*
 * Records a run as a stream of entries and hands the packed result to the listeners. SceneBuilding
 * calls Begin, which takes the starting state; FrameBegins and FrameEnded then bracket a frame and
 * append to stream_ through writer_, with service answers written between as callbacks deliver
 * them. The static calls and the taps reach the recorder in progress through active_, and a run
 * number keeps late answers out of a later run. A new scene, Ending, the destructor or a full
 * stream leads to Finish, which packs the recording.
 */
#include "platform/recording/recorder.h"

#include <chrono>
#include <map>

#include "platform/ads/ad_service.h"
#include "platform/engine/random.h"
#include "platform/engine/time.h"
#include "platform/input/text_input.h"
#include "platform/net/http.h"
#include "platform/physics/run_state_hash.h"
#include "platform/recording/byte_io.h"
#include "platform/recording/run_start.h"
#include "platform/social/social_service.h"

namespace replay {

namespace {

// Room for about 25 minutes of frames before the stream ever grows.
constexpr size_t kReservedStreamBytes = 1u << 20;

std::map<int, Recorder::Listener>& Listeners() {
    static std::map<int, Recorder::Listener> listeners;
    return listeners;
}
// Counts up and is not reused, so an old number cannot remove a newer listener.
int nextListener = 1;
std::string ticket = "offline";

// Keeps at most kMaxAnswerBytes of a text; says when it cut.
std::string Bounded(const std::string& text, bool& cut) {
    // cut is set here but not cleared, so one flag can gather the result of several texts in an
    // answer.
    if (text.size() <= kMaxAnswerBytes) return text;
    cut = true;
    return text.substr(0, kMaxAnswerBytes);
}

ScreenState CurrentScreen() {
    using engine::Screen;
    return {Screen::width,     Screen::height,     Screen::safeLeft,    Screen::safeTop,
            Screen::safeRight, Screen::safeBottom, Screen::deviceWidth, Screen::deviceHeight};
}

}  // namespace

RunFigures CurrentFigures() {
    return RunHooks::figures ? RunHooks::figures() : RunFigures{};
}

int Recorder::Listen(Listener listener) {
    Listeners().emplace(nextListener, std::move(listener));
    return nextListener++;
}

void Recorder::StopListening(int number) {
    Listeners().erase(number);
}

bool Recorder::anyoneListening() {
    return !Listeners().empty();
}

// Holds for the next run to begin; a recording already going keeps the ticket it started with.
void Recorder::SetTicket(std::string t) {
    ticket = t.empty() ? "offline" : std::move(t);
}

Recorder::Recorder() = default;

Recorder::~Recorder() {
    // A loop that goes without the program's end is no crash either.
    if (recording_) Finish(true);
}

// At the limit the event is dropped without ending the recording; the next FrameBegins does that.
void Recorder::Note(Event e) {
    if (active_ && active_->recording_ && active_->stream_.size() < active_->streamLimit_)
        active_->writer_.Note(e);
}

void Recorder::EndActive() {
    if (active_) active_->Ending();
}

void Recorder::AdvertsDelivering(const ads::Service& service) {
    if (!active_ || !active_->recording_ || active_->start_.adverts.service != AdvertsState::kOther)
        return;
    // Copied because Answered may finish the recording and clear active_ inside the loop; the
    // remaining reports are then turned away there.
    const uint64_t run = active_->run_;
    for (const ads::Service::QueuedReport& q : service.queuedReports()) {
        ServiceAnswer a;
        a.service = ServiceAnswer::Service::Advert;
        a.advertKind = q.kind;
        a.advertResult = q.result;
        a.placement = q.text;  // the writer bounds it
        Answered(run, a);
    }
}

void Recorder::Answered(uint64_t run, const ServiceAnswer& answer) {
    Recorder* r = active_;
    if (!r || !r->recording_ || r->run_ != run) return;  // that run's recording is over
    // An answer's size is known once it is written, so one that passes the limit is taken back
    // whole and the stream ends after a complete entry.
    const size_t before = r->stream_.size();
    if (before < r->streamLimit_) r->writer_.Answer(answer);
    if (r->stream_.size() > r->streamLimit_) {  // as long as a reader takes: it ends here
        r->stream_.resize(before);
        r->Finish(false);
    }
}

// Run at each Begin, replacing the taps set before. They stay in place after a recording ends,
// when they return early and leave the callback as it was.
void Recorder::InstallTaps() {
    // Each tap numbers or names the request as it goes, and wraps its callback so that the
    // answer is written into the run's stream as the game's poll hands it over.
    net::Http::sendTap = [](const net::Request& request, net::Callback& done) {
        if (request.forService || !active_ || !active_->recording_) return;
        // The number is taken at sending, so answers that come back in another order still name
        // their request: the first is 0, and forService requests use none. The captures are built
        // before done is assigned, so the old callback is moved out before it is replaced.
        done = [run = active_->run_, number = active_->requestsSent_++, inner = std::move(done)](
                   bool ok, const std::string& body, const std::string& error) {
            ServiceAnswer a;
            a.service = ServiceAnswer::Service::Http;
            a.request = number;
            a.ok = ok;
            a.body = Bounded(body, a.cut);
            a.error = Bounded(error, a.cut);
            // Recorded before the game's callback runs, so whatever that callback sets off lands
            // later in the stream. The callback gets the full texts, not the bounded copies.
            Answered(run, a);
            if (inner) inner(ok, body, error);
        };
    };
    social::Service::loginTap = [](social::Service::LoginDone& done) {
        if (!active_ || !active_->recording_) return;
        done = [run = active_->run_, inner = std::move(done)](const social::LoginResult& result) {
            ServiceAnswer a;
            a.service = ServiceAnswer::Service::Login;
            a.cancelled = result.cancelled;
            a.error = Bounded(result.error, a.cut);
            // ok tells whether a token is held as the answer arrives, not how this login went, so
            // it can be true along with cancelled.
            if (auto token = social::Current().CurrentAccessToken()) {
                a.ok = true;
                a.userId = Bounded(token->userId, a.cut);
                a.permissions = token->permissions;
            }
            Answered(run, a);
            if (inner) inner(result);
        };
    };
    social::Service::graphTap = [](const std::string& path, social::Service::GraphDone& done) {
        if (!active_ || !active_->recording_) return;
        // path is copied into the callback, since the tap's reference need not last until the
        // answer.
        done = [run = active_->run_, path,
                inner = std::move(done)](const social::GraphResult& result) {
            ServiceAnswer a;
            a.service = ServiceAnswer::Service::Graph;
            a.path = Bounded(path, a.cut);
            a.ok = result.ok();
            a.error = Bounded(result.error, a.cut);
            a.body = Bounded(result.rawResult, a.cut);
            for (const auto& [key, value] : result.fields) a.fields.emplace_back(key, value);
            if (result.picture) {
                a.picture = true;
                a.pictureWidth = result.picture->width;
                a.pictureHeight = result.picture->height;
                a.pictureBytes = Bounded(result.picture->encoded, a.cut);
            }
            Answered(run, a);
            if (inner) inner(result);
        };
    };
}

void Recorder::SceneBuilding(const std::string& scene, bool sideways) {
    if (recording_) Finish(true);
    if (RunHooks::registered() && RunHooks::isRunScene(scene) && anyoneListening()) {
        // Comes before Begin so that the starting state is captured after whatever the hook does.
        if (RunHooks::runBeginning) RunHooks::runBeginning();
        Begin(scene, sideways);
    }
}

void Recorder::Begin(const std::string& scene, bool sideways) {
    start_ = {};
    start_.simulation = std::string(SimulationVersion());
    start_.startedAtUnixMs = std::chrono::duration_cast<std::chrono::milliseconds>(
                                 std::chrono::system_clock::now().time_since_epoch())
                                 .count();
    start_.ticket = ticket;
    ticket = "offline";  // a ticket is for one run
    start_.scene = scene;
    CaptureRunStart(start_, sideways);
    // Compared with the count at the first frame to tell whether the run seeded itself: 4 here and
    // 5 there means it did.
    seedingsAtStart_ = engine::Random::runsSeeded();
    seedTaken_ = false;

    // The header and end block must fit beside the frames in what a reader unpacks.
    size_t headerBytes = 4096;
    for (const StoredValue& v : start_.store) headerBytes += v.key.size() + v.text.size() + 16;
    for (const SharedValue& v : start_.shared) headerBytes += v.path.size() + v.text.size() + 16;
    // A header of half the maximum or more leaves a limit of 0, so the first FrameBegins finishes
    // with no frames and nothing is handed out. The test also keeps the subtraction from wrapping.
    streamLimit_ = headerBytes < kMaxUnpackedBytes / 2 ? kMaxUnpackedBytes - headerBytes : 0;

    writer_.Restart();
    if (stream_.capacity() < kReservedStreamBytes) stream_.reserve(kReservedStreamBytes);
    screen_ = start_.screen;
    frames_ = 0;
    micros_ = 0;
    figures_ = CurrentFigures();
    frameOpen_ = false;
    // A fresh number makes callbacks still waiting from an earlier run miss this one in Answered.
    run_ = ++runsBegun_;
    requestsSent_ = 0;
    InstallTaps();
    recording_ = true;
    active_ = this;
}

void Recorder::FrameBegins(float seconds, const TouchSample& touch) {
    if (!recording_) return;
    if (!seedTaken_) {  // the run has begun by now: the seed it gave itself, if any
        seedTaken_ = true;
        start_.runSeeded = engine::Random::runsSeeded() != seedingsAtStart_;
        start_.runSeed = engine::Random::seed();
        CaptureFirstFrame(start_);
    }
    if (stream_.size() >= streamLimit_) {
        Finish(false);  // as long as a reader takes: the rest of the run goes unrecorded
        return;
    }
    const ScreenState screen = CurrentScreen();
    // Written on change alone, measured from the screen in the starting state. Screen and text
    // entries stand ahead of the frame entry they belong to.
    if (!(screen == screen_)) {
        writer_.Screen(screen);
        screen_ = screen;
    }
    for (const input::TextEvent& e : input::TextInput::Queued())
        writer_.Text(static_cast<uint8_t>(e.kind), e.text);
    // Rounds to the nearest microsecond: a 1/60 s frame gives 16667. micros_ adds up these rounded
    // values, so the total matches the frame entries exactly.
    const auto micros = static_cast<uint32_t>(static_cast<double>(seconds) * 1e6 + 0.5);
    writer_.Frame(micros, touch);
    ++frames_;
    micros_ += micros;
    frameOpen_ = true;
}

void Recorder::FrameEnded(const engine::World& world) {
    // A recording that begins between the two calls has no open frame, so the end of a frame it
    // did not record adds nothing.
    if (!recording_ || !frameOpen_) return;
    frameOpen_ = false;
    // Finish uses this copy instead of asking the hook, so the end block holds the figures of the
    // last frame that ended.
    figures_ = CurrentFigures();
    // frames_ already counts this frame, so the first hash follows frame kHashEvery, not the first
    // one.
    if (frames_ % kHashEvery == 0) writer_.Hash(physics::RunStateHash(world));
}

void Recorder::Ending() {
    if (recording_) Finish(true);
}

void Recorder::Finish(bool complete) {
    // Cleared before the listeners are called, so a call back into the recorder from one of them
    // finds no recording and cannot finish it twice.
    recording_ = false;
    frameOpen_ = false;
    if (active_ == this) active_ = nullptr;
    if (frames_ == 0) return;  // a run that never played a frame is no recording
    Recording rec;
    rec.start = std::move(start_);
    // Copied rather than moved, so stream_ keeps its reserved buffer for the next run.
    rec.stream.assign(stream_.begin(), stream_.end());
    rec.end.frames = frames_;
    rec.end.micros = micros_;
    rec.end.figures = figures_;
    rec.end.complete = complete;
    const std::vector<uint8_t> file = Pack(rec);
    // A copy of the listeners: one may stop listening as it hears.
    auto listeners = Listeners();
    // Listeners run in number order, within this call, and share one file that is gone once Finish
    // returns; one that needs the bytes later must copy them. One removed during the loop is still
    // called this time.
    for (auto& [number, listener] : listeners) listener(file);
}

}  // namespace replay
