#include "platform/recording/recorder.h"

#include <chrono>
#include <map>

#include "platform/engine/random.h"
#include "platform/engine/time.h"
#include "platform/input/text_input.h"
#include "platform/physics/run_state_hash.h"
#include "platform/recording/byte_io.h"
#include "platform/recording/run_start.h"

namespace replay {

namespace {

// Room for about 25 minutes of frames before the stream ever grows.
constexpr size_t kReservedStreamBytes = 1u << 20;

std::map<int, Recorder::Listener>& Listeners() {
    static std::map<int, Recorder::Listener> listeners;
    return listeners;
}
int nextListener = 1;
std::string ticket = "offline";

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

void Recorder::SetTicket(std::string t) {
    ticket = t.empty() ? "offline" : std::move(t);
}

Recorder::Recorder() = default;

Recorder::~Recorder() {
    // A loop that goes without the program's end is no crash either.
    if (recording_) Finish(true);
}

void Recorder::Note(Event e) {
    if (active_ && active_->recording_ && active_->stream_.size() < active_->streamLimit_)
        active_->writer_.Note(e);
}

void Recorder::EndActive() {
    if (active_) active_->Ending();
}

void Recorder::SceneBuilding(const std::string& scene, bool sideways) {
    if (recording_) Finish(true);
    if (RunHooks::registered() && RunHooks::isRunScene(scene) && anyoneListening())
        Begin(scene, sideways);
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
    seedingsAtStart_ = engine::Random::runsSeeded();
    seedTaken_ = false;

    // The header and end block must fit beside the frames in what a reader unpacks.
    size_t headerBytes = 4096;
    for (const StoredValue& v : start_.store) headerBytes += v.key.size() + v.text.size() + 16;
    for (const SharedValue& v : start_.shared) headerBytes += v.path.size() + v.text.size() + 16;
    streamLimit_ = headerBytes < kMaxUnpackedBytes / 2 ? kMaxUnpackedBytes - headerBytes : 0;

    writer_.Restart();
    if (stream_.capacity() < kReservedStreamBytes) stream_.reserve(kReservedStreamBytes);
    screen_ = start_.screen;
    frames_ = 0;
    micros_ = 0;
    figures_ = CurrentFigures();
    frameOpen_ = false;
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
    if (!(screen == screen_)) {
        writer_.Screen(screen);
        screen_ = screen;
    }
    for (const input::TextEvent& e : input::TextInput::Queued())
        writer_.Text(static_cast<uint8_t>(e.kind), e.text);
    const auto micros = static_cast<uint32_t>(static_cast<double>(seconds) * 1e6 + 0.5);
    writer_.Frame(micros, touch);
    ++frames_;
    micros_ += micros;
    frameOpen_ = true;
}

void Recorder::FrameEnded(const engine::World& world) {
    if (!recording_ || !frameOpen_) return;
    frameOpen_ = false;
    figures_ = CurrentFigures();
    if (frames_ % kHashEvery == 0) writer_.Hash(physics::RunStateHash(world));
}

void Recorder::Ending() {
    if (recording_) Finish(true);
}

void Recorder::Finish(bool complete) {
    recording_ = false;
    frameOpen_ = false;
    if (active_ == this) active_ = nullptr;
    if (frames_ == 0) return;  // a run that never played a frame is no recording
    Recording rec;
    rec.start = std::move(start_);
    rec.stream.assign(stream_.begin(), stream_.end());
    rec.end.frames = frames_;
    rec.end.micros = micros_;
    rec.end.figures = figures_;
    rec.end.complete = complete;
    const std::vector<uint8_t> file = Pack(rec);
    // A copy of the listeners: one may stop listening as it hears.
    auto listeners = Listeners();
    for (auto& [number, listener] : listeners) listener(file);
}

}  // namespace replay
