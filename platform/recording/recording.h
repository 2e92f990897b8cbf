// A recording's contents and its packed file form (see docs/recordings.md): the state the run
// began from, the stream of what happened frame by frame, and the end block.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/recording/run_hooks.h"

namespace replay {

constexpr uint16_t kFormatVersion = 3;
// What a file may unpack to at most; reading stops inflating there.
constexpr size_t kMaxUnpackedBytes = 8u << 20;
// A state hash follows every this many frames.
constexpr uint32_t kHashEvery = 60;

// The simulation version of this build: a digest of the sources that decide a run.
std::string_view SimulationVersion();

struct ScreenState {
    int width = 0, height = 0;
    float safeLeft = 0, safeTop = 0, safeRight = 0, safeBottom = 0;
    int deviceWidth = 0, deviceHeight = 0;
    bool operator==(const ScreenState&) const = default;
};

// A store value (prefs::ValueType order: 0 int, 1 float, 2 text).
struct StoredValue {
    std::string key;
    uint8_t type = 0;
    int32_t number = 0;
    float real = 0;
    std::string text;
};

// A class-wide field of the game's components by its path ("Class.field", ".sub", "[i]").
struct SharedValue {
    std::string path;
    uint8_t kind = 0;  // 0 int, 1 float, 2 bool, 3 text, 4 enum
    int32_t number = 0;
    float real = 0;
    std::string text;
};

// The adverts as a run finds them: which service shows them, and what it has in hand.
struct AdvertsState {
    enum Service : uint8_t { kOther = 0, kHouse = 1 };
    uint8_t service = kOther;
    bool initialized = false;  // the house adverts
    std::vector<std::string> known, newlyKnown;
    int adNumber = 0;
    struct Report {
        uint8_t kind = 0, result = 0;
        std::string text;
    };
    std::vector<Report> queued;  // reports not yet delivered
};

// Everything a run reads as it begins, taken as its scene is about to be built.
struct RunStart {
    std::string simulation;
    int64_t startedAtUnixMs = 0;
    std::string ticket = "offline";
    std::string scene;
    ScreenState screen;
    bool sideways = false, focused = true;
    float timeScale = 1, fixedDeltaTime = 0.02f, deltaTime = 0, unscaledDeltaTime = 0;
    double time = 0, unscaledTime = 0;
    int64_t frameCount = 0;
    int targetFrameRate = -1;
    uint64_t seed = 0, runState = 0, runIncrement = 0, looksState = 0, looksIncrement = 0;
    // The seed the run gave itself as it began (the real game seeds every run afresh).
    bool runSeeded = false;
    uint64_t runSeed = 0;
    int64_t deviceClockTicks = 0;
    std::vector<StoredValue> store;
    AdvertsState adverts;
    std::vector<SharedValue> shared;
    // The same fields as the run's first frame begins: what the scene's building and the
    // moments before its first frame made of them (a demo's autopilot switched on, say).
    std::vector<SharedValue> sharedAtFirstFrame;
    // The random generators then (seed, run state and increment, looks state and increment).
    uint64_t randomAtFirstFrame[5] = {};
};

struct RunEnd {
    uint32_t frames = 0;
    uint64_t micros = 0;  // the frames' times added up
    RunFigures figures;
    bool complete = false;
};

struct Recording {
    RunStart start;
    std::vector<uint8_t> stream;
    RunEnd end;
};

// ---- the stream: one tag byte, then the item ---------------------------------------------

enum class Tag : uint8_t { Frame = 1, Event = 2, Screen = 3, Text = 4, Hash = 5, Answer = 6 };

// Input and system events between frames, in the order they reached the game.
enum class Event : uint8_t {
    PauseKey = 1,
    BackKey,
    FocusLost,
    FocusGained,
    Background,
    Foreground,
    SidewaysOn,
    SidewaysOff,
};
constexpr uint8_t kLastEvent = static_cast<uint8_t>(Event::SidewaysOff);

// The touch as the game took it in a frame.
struct TouchSample {
    bool down = false;
    uint8_t phase = 0;  // input::TouchPhase
    float x = 0, y = 0;
    bool operator==(const TouchSample&) const = default;
};

// Typed text (input::TextEvent::Kind order: 0 text, 1 backspace, 2 enter, 3 escape).
constexpr size_t kMaxTypedBytes = 4096;

// What a service answered, as it reached the run at the start of the next frame. Texts longer
// than kMaxAnswerBytes are kept cut there (a board download does not blow a recording up).
constexpr size_t kMaxAnswerBytes = 64 * 1024;

struct ServiceAnswer {
    enum class Service : uint8_t { Http = 1, Advert = 2, Login = 3, Graph = 4 };
    Service service = Service::Http;
    // Http: which of the run's requests (0 the first it sent), its outcome as the callback got
    // it (ok, body, error: a failed status is in the error, "HTTP/1.1 404").
    uint32_t request = 0;
    bool ok = false;
    bool cut = false;  // a text was cut (Http, Login, Graph)
    std::string body;
    std::string error;  // Http, Login, Graph
    // Advert: ads::Service::QueuedReport's kind (ready, error, started, finished), the
    // placement (the message for an error) and, for finished, the ShowResult.
    uint8_t advertKind = 0, advertResult = 0;
    std::string placement;
    // Login: cancelled, and the access token after it when logged in (ok).
    bool cancelled = false;
    std::string userId;
    std::vector<std::string> permissions;
    // Graph: the path asked, the result dictionary (body: the raw result), the picture if any.
    std::string path;
    std::vector<std::pair<std::string, std::string>> fields;
    bool picture = false;
    int pictureWidth = 0, pictureHeight = 0;
    std::string pictureBytes;
    bool operator==(const ServiceAnswer&) const = default;
};

struct Item {
    Tag tag = Tag::Frame;
    uint32_t micros = 0;  // Frame
    TouchSample touch;    // Frame
    Event event = Event::PauseKey;
    ScreenState screen;
    uint8_t textKind = 0;
    std::string_view text;
    uint64_t hash = 0;  // Hash: after the frame before it
    ServiceAnswer answer;
};

// Appends items to a stream (the recorder reserves its room beforehand).
class StreamWriter {
public:
    explicit StreamWriter(std::vector<uint8_t>& out) : out_(out) {}
    // A new stream in the same room.
    void Restart() {
        out_.clear();
        lastX_ = lastY_ = 0;
    }
    void Frame(uint32_t micros, const TouchSample& touch);
    void Note(Event e);
    void Screen(const ScreenState& s);
    void Text(uint8_t kind, std::string_view text);
    void Hash(uint64_t h);
    void Answer(const ServiceAnswer& a);
    // Any item as a reader gave it (a stream rewritten item by item).
    void Write(const Item& item);

private:
    std::vector<uint8_t>& out_;
    float lastX_ = 0, lastY_ = 0;
};

// Walks a stream item by item; false at its end or at anything malformed (then !ok()).
class StreamReader {
public:
    explicit StreamReader(std::span<const uint8_t> stream) : in_(stream) {}
    bool Next(Item& item);
    bool ok() const { return ok_; }
    size_t position() const { return at_; }

private:
    std::span<const uint8_t> in_;
    size_t at_ = 0;
    bool ok_ = true;
    float lastX_ = 0, lastY_ = 0;
};

// The file: magic, format version, unpacked size, then the zlib-packed contents.
std::vector<uint8_t> Pack(const Recording& recording);
// Unpacks and checks all of it (format, simulation version, every stream item, the end
// block); false with a reason a player can read.
bool Unpack(std::span<const uint8_t> file, Recording* out, std::string* why);
// As Unpack, but a recording of another simulation version is read too (`why` says so).
bool UnpackAnyVersion(std::span<const uint8_t> file, Recording* out, std::string* why);

}  // namespace replay
