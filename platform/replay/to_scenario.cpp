#include "platform/replay/to_scenario.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <ctime>
#include <set>
#include <unordered_map>

#include "platform/ads/scripted_ads.h"
#include "platform/backend/frame_driver.h"
#include "platform/device/date_time.h"
#include "platform/engine/random.h"
#include "platform/engine/reflect.h"
#include "platform/engine/world.h"
#include "platform/input/input.h"
#include "platform/physics/run_state_hash.h"
#include "platform/recording/recording.h"
#include "platform/recording/run_start.h"
#include "platform/replay/replay.h"
#include "platform/replay/scenario_words.h"
#include "platform/scenario/path.h"
#include "platform/scenario/value.h"
#include "platform/scenario/words.h"
#include "platform/social/graph_json.h"

namespace replay {

namespace {

// "Class.field[2].x" as the runner's paths name it: "Class.field.2.x".
std::string RunnerPath(const std::string& path) {
    std::string out;
    for (char c : path) {
        if (c == '[')
            out += '.';
        else if (c != ']')
            out += c;
    }
    return out;
}

bool SameValue(const SharedValue& a, const SharedValue& b) {
    if (a.kind != b.kind) return false;
    switch (a.kind) {
        case 1:
            return std::bit_cast<uint32_t>(a.real) == std::bit_cast<uint32_t>(b.real);
        case 3:
            return a.text == b.text;
        default:
            return a.number == b.number;
    }
}

bool LeftOut(std::string_view path) {
    for (const std::string& start : ScenarioHooks::leftOut)
        if (path.starts_with(start)) return true;
    return false;
}

// The word that sets a class-wide field to the recorded value; empty when none can.
std::string SharedWord(const SharedValue& v, const scenario::Place& place) {
    switch (v.kind) {
        case 0:
            return std::to_string(v.number);
        case 1:
            return FloatWord(v.real);
        case 2:
            return v.number ? "true" : "false";
        case 3:
            return scenario::QuoteText(v.text);
        default:
            if (place.type)
                for (const auto& [name, number] : place.type->enumValues)
                    if (number == v.number) return name;
            return {};
    }
}

class Writer {
public:
    void Line(std::string line) {
        Flush();
        text_ += line;
        text_ += '\n';
    }
    void Note(const std::string& why) {
        if (!notes_.empty()) notes_ += "; ";
        notes_ += why;
    }

    // `set` lines for the class-wide fields whose values differ from `from`. Each is written
    // and read back through the runner's own paths before it goes in the file, so the file
    // never holds a line the runner refuses or reads differently.
    void SetShared(const std::vector<SharedValue>& wanted, const std::vector<SharedValue>& from) {
        std::unordered_map<std::string_view, const SharedValue*> before;
        for (const SharedValue& v : from) before.emplace(v.path, &v);
        for (const SharedValue& v : wanted) {
            if (LeftOut(v.path)) continue;
            auto it = before.find(v.path);
            if (it != before.end() && SameValue(*it->second, v)) continue;
            const std::string path = RunnerPath(v.path);
            scenario::Resolved r = scenario::Resolve(path);
            std::string word = r.error.empty() ? SharedWord(v, r.place) : std::string();
            std::string error = r.error;
            if (!word.empty()) {
                const scenario::Word typed =
                    v.kind == 3 ? scenario::Word{v.text, true} : scenario::Word{word, false};
                error = scenario::Write(r.place, typed);
                std::vector<SharedValue> check;
                CaptureShared(check);
                for (const SharedValue& now : check)
                    if (error.empty() && now.path == v.path && !SameValue(now, v))
                        error = "it reads back otherwise";
                if (!error.empty()) word.clear();
            }
            if (word.empty()) {
                Note(path + " cannot be set (" + (error.empty() ? "no such value" : error) + ")");
                Line("# " + path + " cannot be set to the recorded value");
                continue;
            }
            Line("set " + path + " " + word);
        }
    }

    // A frame of `micros`: consecutive frames of one length with nothing between them go on
    // one line.
    void Frame(uint32_t micros) {
        if (run_ > 0 && micros != runMicros_) Flush();
        runMicros_ = micros;
        ++run_;
    }

    void Flush() {
        if (run_ == 0) return;
        text_ += run_ == 1 ? "frame dt " : "frame " + std::to_string(run_) + " dt ";
        text_ += SecondsWord(runMicros_) + "\n";
        run_ = 0;
    }

    std::string& text() { return text_; }
    const std::string& notes() const { return notes_; }

private:
    std::string text_, notes_;
    uint32_t run_ = 0, runMicros_ = 0;
};

constexpr const char* kPhaseNames[] = {"began", "moved", "stationary", "ended", "cancelled"};

// The touch the game will take in the next frame unless a line changes it.
struct ScriptedTouch {
    bool down = false;
    TouchSample touch;
};

ScriptedTouch TouchNow() {
    ScriptedTouch t;
    t.down = input::Input::touchCount() > 0;
    const input::Touch touch = input::Input::GetTouch(0);
    t.touch = {t.down, static_cast<uint8_t>(touch.phase), touch.position.x, touch.position.y};
    return t;
}

// The line, if any, that makes the touch the game takes in a frame the recorded one, where the
// frame before left `before` (a touch rests after its frame, the runner keeps an ended one on
// the screen where a backend lifts it, and the game may move it itself: the autopilot).
void TouchLines(const TouchSample& recorded, const ScriptedTouch& before, Writer& w) {
    if (!recorded.down) {
        if (before.down) w.Line("touch none");
        return;
    }
    if (before.down && before.touch.phase == recorded.phase &&
        std::bit_cast<uint32_t>(before.touch.x) == std::bit_cast<uint32_t>(recorded.x) &&
        std::bit_cast<uint32_t>(before.touch.y) == std::bit_cast<uint32_t>(recorded.y))
        return;
    const std::string x = FloatWord(recorded.x), y = FloatWord(recorded.y);
    if (x.empty() || y.empty())
        w.Note("a touch position that is not a number");
    else
        w.Line(std::string("touch ") + kPhaseNames[recorded.phase] + " " + x + " " + y);
}

void EventLine(const Item& item, Writer& w) {
    switch (item.tag) {
        case Tag::Event:
            switch (item.event) {
                case Event::PauseKey:
                    return w.Line("key p");
                case Event::BackKey:
                    return w.Line("key escape");
                case Event::FocusLost:
                    return w.Line("focus lost");
                case Event::FocusGained:
                    return w.Line("focus gained");
                case Event::Background:
                    return w.Line("background");
                case Event::Foreground:
                    return w.Line("foreground");
                case Event::SidewaysOn:
                    return w.Line("sideways on");
                case Event::SidewaysOff:
                    return w.Line("sideways off");
            }
            return;
        case Tag::Text: {
            static const char* kKeys[] = {nullptr, "backspace", "enter", "escape"};
            if (item.textKind == 0) return w.Line("type " + scenario::QuoteText(item.text));
            return w.Line(std::string("type ") + kKeys[item.textKind]);
        }
        case Tag::Screen: {
            const ScreenState& s = item.screen;
            std::string line = "screen " + std::to_string(s.width) + " " + std::to_string(s.height);
            if (s.safeLeft != 0 || s.safeTop != 0 || s.safeRight != 0 || s.safeBottom != 0)
                line += " safe " + FloatWord(s.safeLeft) + " " + FloatWord(s.safeTop) + " " +
                        FloatWord(s.safeRight) + " " + FloatWord(s.safeBottom);
            if (s.deviceWidth > 0 && s.deviceHeight > 0)
                line += " device " + std::to_string(s.deviceWidth) + " " +
                        std::to_string(s.deviceHeight);
            return w.Line(line);
        }
        default:
            return;
    }
}

// Advert reports as the runner's `ad queue` names them (ads::Service::QueuedReport's kinds,
// ShowResult's results).
constexpr const char* kReportKinds[] = {"ready", "error", "started", "finished"};
constexpr const char* kShowResults[] = {"failed", "skipped", "finished"};

// The report as `ad queue` gives it; empty for a kind or result there is none of.
std::string QueueLine(uint8_t kind, const std::string& text, uint8_t result) {
    if (kind > 3 || result > 2) return {};
    return std::string("ad queue ") + kReportKinds[kind] + " " + scenario::QuoteText(text) +
           (kind == 3 ? std::string(" ") + kShowResults[result] : std::string());
}

// What the answers' lines need to know of the run as the replay played it.
struct AnswerContext {
    // The placement the scripted advert service was last asked to show, after each frame.
    std::vector<std::string> shownAfter;
    size_t frame = 0;  // frames written so far
    // The recording's HTTP requests answered so far, and the lowest not yet: the runner's
    // plain `http reply` answers that one.
    std::set<uint32_t> httpAnswered;
    uint32_t lowestUnanswered = 0;
};

// A comma list, quoted.
std::string Joined(const std::vector<std::string>& items) {
    std::string s;
    for (const std::string& i : items) s += (s.empty() ? "" : ",") + i;
    return scenario::QuoteText(s);
}

std::string HttpLine(const ServiceAnswer& a, AnswerContext& c) {
    std::string line = "http reply ";
    // The scenario sends no request before its `load`: the recording's first is its 1st.
    if (a.request != c.lowestUnanswered) line += std::to_string(a.request + 1ull) + " ";
    c.httpAnswered.insert(a.request);
    while (c.httpAnswered.count(c.lowestUnanswered)) ++c.lowestUnanswered;
    if (a.ok) return line + "ok " + scenario::QuoteText(a.body);
    line += "fail " + scenario::QuoteText(a.error);
    return a.body.empty() ? line : line + " " + scenario::QuoteText(a.body);
}

std::string AdvertLine(const ServiceAnswer& a, const AnswerContext& c) {
    if (a.advertKind > 3 || a.advertResult > 2) return {};
    if (a.advertKind == 0) return "ad ready " + KeyWord(a.placement);
    // `ad end` reports the placement the service was last asked to show.
    const std::string* shown =
        c.frame > 0 && c.frame <= c.shownAfter.size() ? &c.shownAfter[c.frame - 1] : nullptr;
    if (a.advertKind == 3 && shown && *shown == a.placement)
        return std::string("ad end ") + kShowResults[a.advertResult];
    return QueueLine(a.advertKind, a.placement, a.advertResult);
}

std::string LoginLine(const ServiceAnswer& a) {
    if (a.cancelled)
        return "social login cancel" +
               (a.error.empty() ? std::string() : " " + scenario::QuoteText(a.error));
    if (!a.ok || !a.error.empty()) return "social login fail " + scenario::QuoteText(a.error);
    // With the permissions granted as they were (without, the runner grants what was asked).
    return "social login ok " + KeyWord(a.userId) + " " + Joined(a.permissions);
}

// Empty when the runner has no line that gives this answer exactly.
std::string GraphLine(const ServiceAnswer& a) {
    const std::string start = "social graph " + scenario::QuoteText(a.path) + " ";
    if (a.picture) {
        if (!a.error.empty() || !a.fields.empty() || a.body != a.pictureBytes) return {};
        return start + "picture " + std::to_string(a.pictureWidth) + " " +
               std::to_string(a.pictureHeight) + " " + scenario::QuoteText(a.pictureBytes);
    }
    if (!a.error.empty()) {
        if (!a.fields.empty()) return {};
        return start + "fail " + scenario::QuoteText(a.error) +
               (a.body.empty() ? std::string() : " " + scenario::QuoteText(a.body));
    }
    const auto parsed = social::ParseResultDictionary(a.body);
    const std::map<std::string, std::string> fields(a.fields.begin(), a.fields.end());
    if (!parsed || *parsed != fields) return {};
    return start + "ok " + scenario::QuoteText(a.body);
}

// A recorded answer as the runner's line that gives it to its scripted service.
void AnswerLine(const ServiceAnswer& a, AnswerContext& c, Writer& w) {
    std::string line;
    const char* what = "";
    switch (a.service) {
        case ServiceAnswer::Service::Http:
            line = HttpLine(a, c);
            what = "an HTTP answer";
            break;
        case ServiceAnswer::Service::Advert:
            line = AdvertLine(a, c);
            what = "an advert report";
            break;
        case ServiceAnswer::Service::Login:
            line = LoginLine(a);
            what = "a social login answer";
            break;
        case ServiceAnswer::Service::Graph:
            line = GraphLine(a);
            what = "a social graph answer";
            break;
    }
    if (line.empty()) {
        w.Note(std::string(what) + " before frame " + std::to_string(c.frame + 1) +
               " has no scenario line");
        w.Line(std::string("# ") + what + " the runner cannot give exactly");
        return;
    }
    if (a.cut)
        w.Line("# the recording kept only the first " + std::to_string(kMaxAnswerBytes / 1024) +
               " KB of a text of the next answer");
    w.Line(line);
}

std::string UtcText(int64_t unixMs) {
    const std::time_t t = static_cast<std::time_t>(unixMs / 1000);
    std::tm tm{};
    if (!gmtime_r(&t, &tm)) return "an unknown time";
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S UTC", &tm);
    return buf;
}

void Header(const Recording& rec, std::string_view source, Writer& w) {
    const RunStart& s = rec.start;
    const RunEnd& e = rec.end;
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%.1f", static_cast<double>(e.micros) / 1e6);
    // A name is one line of the comment, whatever the file is called.
    std::string name(source);
    for (char& c : name)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
    w.Line("# A recorded run as a scenario, converted from the recording " + name + ".");
    w.Line("# Recorded " + UtcText(s.startedAtUnixMs) + " by simulation " + s.simulation +
           ", seed " + std::to_string(s.runSeeded ? s.runSeed : s.seed) + ", " +
           // The ticket itself is the board's, not for a file passed around.
           (s.ticket == "offline" ? "offline" : "with a run ticket of the online board") + ".");
    w.Line("# " + std::to_string(e.frames) + " frames (" + seconds + " s) with ship " +
           std::to_string(e.figures.ship + 1) + ": score " + std::to_string(e.figures.score) +
           ", stars " + std::to_string(e.figures.stars) + ", gems " +
           std::to_string(e.figures.gems) +
           (e.complete ? "." : "; the recording stops before the run's end."));
    w.Line(
        "# Frame times and touches are the recording's own; the last lines expect where "
        "the run ended.");
}

// The adverts as the run found them: the house adverts' own state, and reports not yet
// delivered.
void AdvertLines(const AdvertsState& a, Writer& w) {
    if (a.service == AdvertsState::kHouse)
        w.Line(std::string("ad house state ") + (a.initialized ? "true" : "false") + " " +
               std::to_string(a.adNumber) + " " + Joined(a.known) + " " + Joined(a.newlyKnown));
    for (const AdvertsState::Report& r : a.queued) {
        if (const std::string line = QueueLine(r.kind, r.text, r.result); !line.empty())
            w.Line(line);
    }
}

// The random generators as `random` sets them.
struct RandomNow {
    uint64_t values[5] = {};
    static RandomNow Take() {
        const engine::RandomSource& run = engine::Random::Run();
        const engine::RandomSource& looks = engine::Random::Looks();
        return {{engine::Random::seed(), run.state(), run.increment(), looks.state(),
                 looks.increment()}};
    }
    static void Put(const RandomNow& r) {
        const uint64_t* v = r.values;
        engine::Random::SetState(v[0], engine::RandomSource(v[1], v[2]),
                                 engine::RandomSource(v[3], v[4]));
    }
};

std::string RandomLine(const uint64_t values[5]) {
    std::string line = "random";
    for (int i = 0; i < 5; ++i) line += " " + std::to_string(values[i]);
    return line;
}

// The store, the clock and the screen, the program's time and random state, the
// class-wide fields: where the recorded run began, as the runner sets it up.
void StartLines(const RunStart& s, const std::vector<SharedValue>& fresh, Writer& w) {
    w.Line("prefs clear");
    for (const StoredValue& v : s.store) {
        const std::string key = "prefs set " + KeyWord(v.key);
        if (v.type == 0) w.Line(key + " int " + std::to_string(v.number));
        if (v.type == 2) w.Line(key + " text " + scenario::QuoteText(v.text));
        if (v.type != 1) continue;
        // The runner stores a number beyond a float's range as infinity.
        std::string word = std::isinf(v.real) ? (v.real > 0 ? "1e39" : "-1e39") : FloatWord(v.real);
        if (word.empty()) {
            w.Note("the stored " + v.key + " is not a number");
            w.Line("# the stored " + KeyWord(v.key) + " is not a number and cannot be written");
        } else {
            w.Line(key + " float " + word);
        }
    }
    const device::DateTime clock{s.deviceClockTicks};
    const int64_t wholeSeconds = clock.ticks - clock.ticks % device::kTicksPerSecond;
    w.Line("clock set " + device::DateTime{wholeSeconds}.ToString());
    if (clock.ticks != wholeSeconds) {
        char fraction[32];
        std::snprintf(fraction, sizeof fraction, "%.7f",
                      static_cast<double>(clock.ticks - wholeSeconds) / device::kTicksPerSecond);
        w.Line(std::string("clock advance ") + fraction);
    }
    Item screen;
    screen.tag = Tag::Screen;
    screen.screen = s.screen;
    EventLine(screen, w);
    AdvertLines(s.adverts, w);
    // As in a replay: the recording holds every report the scripted service made.
    if (s.adverts.service != AdvertsState::kHouse) w.Line("ad scripted");
    if (!s.focused) w.Line("focus lost");
    if (s.sideways) w.Line("sideways on");

    // The run's generators: a run that seeded itself did so from its seed as it began (as
    // `seed N` does); else they stood where `seed N` puts them, or `random` puts them there.
    const uint64_t seed = s.runSeeded ? s.runSeed : s.seed;
    const RandomNow kept = RandomNow::Take();
    engine::Random::InitState(seed);
    const RandomNow seeded = RandomNow::Take();
    RandomNow::Put(kept);
    const uint64_t atBuild[5] = {s.seed, s.runState, s.runIncrement, s.looksState,
                                 s.looksIncrement};
    if (s.runSeeded || std::equal(atBuild, atBuild + 5, seeded.values))
        w.Line("seed " + std::to_string(seed));
    else
        w.Line(RandomLine(atBuild));

    if (s.timeScale != 1) w.Line("set Time.timeScale " + FloatWord(s.timeScale));
    if (s.fixedDeltaTime != 0.02f) w.Line("set Time.fixedDeltaTime " + FloatWord(s.fixedDeltaTime));
    if (s.targetFrameRate != -1)
        w.Line("set Application.targetFrameRate " + std::to_string(s.targetFrameRate));
    if (s.time != 0) w.Line("set Time.time " + DoubleWord(s.time));
    if (s.unscaledTime != 0) w.Line("set Time.unscaledTime " + DoubleWord(s.unscaledTime));
    if (s.frameCount != 0) w.Line("set Time.frameCount " + std::to_string(s.frameCount));
    w.SetShared(s.shared, fresh);
}

// The run's last state as `expect` lines, read where the replay ended.
std::vector<std::string> EndLines(const engine::World& world) {
    std::vector<std::string> lines;
    std::vector<std::string> paths = ScenarioHooks::endPaths;
    paths.push_back("Scene.name");
    for (const std::string& path : paths) {
        scenario::Resolved r = scenario::Resolve(path);
        scenario::Value v;
        std::string error;
        if (!r.error.empty() || !scenario::Read(r.place, v, error)) continue;
        if (v.kind == scenario::ValueKind::Float && !std::isfinite(v.number)) continue;
        lines.push_back("expect " + path + " == " + scenario::Format(v));
    }
    lines.push_back("expect hash == " + std::to_string(physics::RunStateHash(world)));
    return lines;
}

}  // namespace

bool ToScenario(std::span<const uint8_t> file, std::string_view source, Conversion* out) {
    Recording rec;
    if (!Unpack(file, &rec, &out->why)) return false;

    // Played first: what the scene's building makes of the class-wide fields (the recording
    // holds what they were as the first frame began), and where the run ends.
    std::vector<SharedValue> afterLoad;
    std::vector<std::string> endLines;
    std::vector<ScriptedTouch> touchAfter;  // the touch each frame left for the next
    AnswerContext answers;
    RandomNow randomAfterLoad;
    {
        std::unique_ptr<Player> player = Player::Open(file, &out->why);
        if (!player) return false;
        CaptureShared(afterLoad);
        randomAfterLoad = RandomNow::Take();
        const auto* scriptedAds = dynamic_cast<const ads::ScriptedAds*>(&ads::Current());
        while (player->Step(nullptr)) {
            touchAfter.push_back(TouchNow());
            answers.shownAfter.push_back(scriptedAds ? scriptedAds->lastShown() : std::string());
        }
        out->frames = player->frame();
        out->matched = player->matching();
        endLines = EndLines(player->driver().world());
    }

    // A scenario begins in a fresh program: its class-wide fields as they are at start.
    reflect::ResetSharedFields();
    std::vector<SharedValue> fresh;
    CaptureShared(fresh);

    Writer w;
    Header(rec, source, w);
    StartLines(rec.start, fresh, w);
    reflect::ResetSharedFields();  // the set lines were tried on them
    w.Line("load " + KeyWord(rec.start.scene));

    StreamReader reader(rec.stream);
    Item item;
    size_t frame = 0;
    while (reader.Next(item)) {
        if (item.tag == Tag::Hash) continue;
        if (item.tag == Tag::Answer) {
            AnswerLine(item.answer, answers, w);
            continue;
        }
        if (item.tag != Tag::Frame) {
            EventLine(item, w);
            continue;
        }
        if (frame == 0) {
            w.SetShared(rec.start.sharedAtFirstFrame, afterLoad);
            // Something the scene's building did not do moved the generators on (a seed
            // given after it, say): they are put where the first frame found them.
            const uint64_t* r = rec.start.randomAtFirstFrame;
            if (!std::equal(r, r + 5, randomAfterLoad.values)) w.Line(RandomLine(r));
        }
        // A fresh scenario begins with no touch on the screen.
        TouchLines(
            item.touch,
            frame > 0 && frame <= touchAfter.size() ? touchAfter[frame - 1] : ScriptedTouch{}, w);
        w.Frame(item.micros);
        ++frame;
        answers.frame = frame;
    }
    w.Flush();
    reflect::ResetSharedFields();
    for (const std::string& line : endLines) w.Line(line);
    out->scenario = std::move(w.text());
    if (!out->matched)
        out->why =
            "the replay differs from the recording: the scenario expects where the "
            "replay ended";
    if (!w.notes().empty()) out->why += (out->why.empty() ? "" : "; ") + w.notes();
    return true;
}

}  // namespace replay
