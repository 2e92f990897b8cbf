/*
 * Runs a scenario, a text with one command per line, against a headless loop and turns the result
 * into an exit code. RunFile and RunText open a stream for RunStream, which resets the platform
 * values, sets the log sink and hands the lines to a Runner; that splits each line into words,
 * picks a handler by the first word and ends at the first line that does not pass. Handlers act on
 * services the loop owns or on process-wide state such as Random, Screen, Input and Debug, and
 * reach game objects by path. Frames run in the frame and wait lines, so a touch must be set
 * before the frame that should see it, and a seed before the load it is meant for.
 */
#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <iostream>
#include <limits>
#include <optional>
#include <sstream>

#include "platform/backend/headless/headless_loop.h"
#include "platform/backend/lifecycle.h"
#include "platform/backend/pause_key.h"
#include "platform/backend/stop_signals.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/random.h"
#include "platform/engine/template.h"
#include "platform/engine/time.h"
#include "platform/engine/world.h"
#include "platform/input/input.h"
#include "platform/input/text_input.h"
#include "platform/physics/run_state_hash.h"
#include "platform/render/bitmaps.h"
#include "platform/scenario/path.h"
#include "platform/scenario/scenario.h"
#include "platform/scenario/value.h"
#include "platform/scenario/words.h"
#include "platform/social/graph_json.h"
#include "platform/ui/ui_input.h"
#include "platform/ui/widgets.h"

namespace scenario {

namespace {

// The frame length of `frame` and `wait` lines without a dt, close to a sixtieth of a second:
// `wait 1` gives 1 / 0.0166667 = 59.99988, rounded up to 60 frames.
constexpr float kDefaultFrameSeconds = 0.0166667f;

// What one line came to. The message is used when the code is not kPassed; RunLines puts the
// scenario's name and the line's number before it.
struct Outcome {
    int code = kPassed;
    std::string message;
};

Outcome Ok() {
    return {};
}
// For a line that cannot be carried out as written: wrong form, a path that does not resolve, a
// value that is refused. A well-formed line whose condition did not hold goes through Failed
// instead, so the two end with different codes.
Outcome Bad(std::string why) {
    return {kBadLine, std::move(why)};
}
// Used by the expect lines, and also by commands that need something to be there first, such as a
// pending request to answer or a field that takes text.
Outcome Failed(const std::string& expected, const std::string& got) {
    return {kExpectFailed, "expected " + expected + " got " + got};
}

// A quoted word is never a number, which lets a scenario write "5" for the text and 5 for the
// number.
std::optional<double> Number(const Word& w) {
    return w.quoted ? std::nullopt : ParseNumber(w.text);
}

// The bounds are tested while the value is still a double, because casting one beyond int64_t's
// range is undefined. The floor test also turns away NaN, which is unequal to itself. As the value
// passes through a double, it is exact up to 2^53; handlers that need all 64 bits parse the text
// themselves.
std::optional<int64_t> Whole(const Word& w, int64_t min, int64_t max) {
    auto n = Number(w);
    if (!n || *n != std::floor(*n) || *n < static_cast<double>(min) ||
        *n > static_cast<double>(max))
        return std::nullopt;
    return static_cast<int64_t>(*n);
}

// An empty list reads "none", so a failure message ends in "got none" and not in nothing.
std::string JoinQuoted(const std::vector<std::string>& items) {
    if (items.empty()) return "none";
    std::string s;
    for (auto& i : items) s += (s.empty() ? "" : ", ") + QuoteText(i);
    return s;
}

// Plays one scenario and holds what must last from line to line: the loop, a seed not yet used, a
// tap not yet lifted, the signal that stopped it. Members are destroyed in reverse order, so its
// hold on the kept runs is given up while loop_ still exists.
class Runner {
public:
    Runner(const Options& options, std::ostream& out, std::ostream& err)
        : out_(out),
          err_(err),
          loop_(headless::LoopOptions{options.prefsPath, options.http, options.social}),
          stopSignal_(options.stopSignal),
          keepRuns_(options.keepRuns) {
        loop_.AttachWindow(options.window);
        loop_.driver().RecordRuns(true);  // for whoever listens (--record)
    }

    // However the lines end (all held, one failed, a signal), the program then ends as the
    // game's window does: the game is told, once.
    int Run(std::istream& in, const std::string& name) {
        // The code is settled before the game is told of the end, so nothing the game does on
        // ending changes the result.
        int code = RunLines(in, name);
        lifecycle_.Ending(loop_.world());
        return code;
    }

    int commands() const { return commands_; }

private:
    // Returns the code of the first line that does not pass, or kPassed at the end of the input; a
    // scenario without lines passes too.
    int RunLines(std::istream& in, const std::string& name) {
        std::string line;
        int number = 0;
        while (std::getline(in, line)) {
            // Blank lines are numbered as well, so the number in a message is the one an editor
            // shows.
            ++number;
            SplitResult split = SplitWords(line);
            Outcome o = split.error.empty() ? Command(split.words) : Bad(split.error);
            // Counted after the line has run, so a failing line is included; a line without words
            // is not.
            if (!split.words.empty()) ++commands_;
            // `frame` and `wait` pass even when a signal cuts them short, so the signal becomes a
            // result here: signal 15 gives kStoppedBase + 15. A line that failed by itself keeps
            // its own code, since the signal is asked for only after a pass.
            if (o.code == kPassed && Stopped()) o = {kStoppedBase + stopped_, ""};
            if (o.code != kPassed) {
                if (stopped_)
                    err_ << name << ":" << number << ": stopped by "
                         << backend::StopSignalName(stopped_)
                         << "; the lines after it did not run\n";
                else
                    err_ << name << ":" << number << ": " << o.message << "\n";
                return o.code;
            }
        }
        return kPassed;
    }

    // Whether the program has been asked to end; remembered once it has.
    bool Stopped() {
        // The callback may be empty. Once it has given a signal it is not asked again, so the
        // first signal is the one reported.
        if (!stopped_ && stopSignal_) stopped_ = stopSignal_();
        return stopped_ != 0;
    }

    // One frame, unless the program has been asked to end: false then.
    bool Frame(float dt) {
        // Asked before each frame, so even a wait of many thousand frames ends at the next frame
        // boundary.
        if (Stopped()) return false;
        loop_.Frame(dt);
        // A tap's touch began in this frame: it is lifted, where it began, for the next one.
        if (tapLift_) {
            // After a tap, `frame 2` shows the game Began in its first frame and Ended in its
            // second. With `frame 1` the lift stays set for whichever line runs the next frame.
            input::Input::SetTouch(*tapLift_, input::TouchPhase::Ended);
            tapLift_.reset();
        }
        return true;
    }

    Outcome Command(const std::vector<Word>& w) {
        // Must come first: a blank line has no first word to look at, and it counts as passed.
        if (w.empty()) return Ok();
        const std::string& c = w[0].text;
        // Quotes mark text, so a quoted first word is refused even when it spells a command.
        if (w[0].quoted) return Bad("a command must not be quoted");
        if (c == "prefs") return Prefs(w);
        if (c == "seed") return Seed(w);
        if (c == "runs") return RunsCommand(w);
        if (c == "random") return RandomState(w);
        if (c == "screen") return ScreenSize(w);
        if (c == "load") return Load(w);
        if (c == "frame") return FrameCommand(w);
        if (c == "wait") return Wait(w);
        if (c == "touch") return TouchCommand(w);
        if (c == "type") return TypeCommand(w);
        if (c == "key") return KeyCommand(w);
        if (c == "focus") return FocusCommand(w);
        if (c == "background" || c == "foreground") return BackgroundCommand(w);
        if (c == "sideways") return SidewaysCommand(w);
        if (c == "call") return Call(w);
        if (c == "set") return Set(w);
        if (c == "expect") return Expect(w);
        if (c == "log") return LogCommand(w);
        if (c == "ad") return Ad(w);
        if (c == "http") return HttpCommand(w);
        if (c == "social") return Social(w);
        if (c == "clock") return ClockCommand(w);
        if (c == "spawn") return Spawn(w);
        if (c == "print") return Print(w);
        if (c == "screenshot") return Screenshot(w);
        return Bad("unknown command '" + c + "'");
    }

    // ---- preferences --------------------------------------------------------------------

    Outcome Prefs(const std::vector<Word>& w) {
        prefs::Store& store = loop_.store();
        if (w.size() == 2 && w[1].text == "clear") {
            store.Clear();
            return Ok();
        }
        if (w.size() != 5 || w[1].text != "set")
            return Bad("usage: prefs clear | prefs set KEY int|float|text VALUE");
        const std::string& key = w[2].text;
        const std::string& type = w[3].text;
        if (type == "int") {
            // The limits are those of int32_t, so the cast below loses nothing.
            auto v = Whole(w[4], INT32_MIN, INT32_MAX);
            if (!v) return Bad("expected a whole number for an int key, got " + Quote(w[4]));
            store.SetInt(key, static_cast<int32_t>(*v));
        } else if (type == "float") {
            // As an example, 1e39 is above the largest float, about 3.4e38, and is stored as
            // positive infinity; -1e39 is stored as negative infinity.
            auto v = Number(w[4]);
            if (!v) return Bad("expected a number for a float key, got " + Quote(w[4]));
            // Beyond a float's range it is stored as infinity, as a damaged store may hold it.
            store.SetFloat(key, FitsFloat(*v)
                                    ? static_cast<float>(*v)
                                    : std::copysign(std::numeric_limits<float>::infinity(),
                                                    static_cast<float>(*v > 0 ? 1 : -1)));
        } else if (type == "text") {
            // Quotes are not required here: `text 5` and `text "5"` store the same one-character
            // text.
            store.SetString(key, w[4].text);
        } else {
            return Bad("a key's type is int, float or text, not '" + type + "'");
        }
        return Ok();
    }

    // Needs three words or more, because w[2] is read before the form is checked; Expect calls it
    // only then.
    Outcome ExpectPrefs(const std::vector<Word>& w) {
        prefs::Store& store = loop_.store();
        const std::string& key = w[2].text;
        std::string shown = "prefs " + Quote(w[2]);
        // The forms without an operator have four words and the comparisons five, so a stored text
        // "missing" can still be compared with `== "missing"`.
        if (w.size() == 4 && (w[3].text == "missing" || w[3].text == "present")) {
            bool want = w[3].text == "present";
            bool has = store.HasKey(key);
            if (has == want) return Ok();
            return Failed(shown + " " + w[3].text, has ? "present" : "missing");
        }
        if (w.size() != 5)
            return Bad("usage: expect prefs KEY OP VALUE | expect prefs KEY missing|present");
        auto op = ParseOp(w[3].text);
        // Parsed before the key is looked up, so a misspelt operator is a bad line whether or not
        // the key exists.
        if (!op) return Bad("'" + w[3].text + "' is not a comparison (== != < <= > >=)");
        std::string expected = shown + " " + OpText(*op) + " " + Quote(w[4]);
        // The type the key was stored with, not the form of the expected word, decides how it is
        // read back and compared.
        auto type = store.TypeOf(key);
        if (!type) {
            // A missing key fails every comparison; still check that the line is well formed.
            return Failed(expected, "missing");
        }
        Value v;
        switch (*type) {
            case prefs::ValueType::Int:
                v = Value::Int(store.GetInt(key));
                break;
            case prefs::ValueType::Float:
                v = Value::Float(store.GetFloat(key));
                break;
            case prefs::ValueType::Text:
                v = Value::Text(store.GetString(key));
                break;
        }
        std::string error;
        bool held = Compare(v, *op, w[4], error);
        // The error is looked at before the result: a word that cannot be compared with the stored
        // type makes the line bad, not the expectation failed.
        if (!error.empty()) return Bad(shown + " holds a " + TypeName(*type) + ": " + error);
        return held ? Ok() : Failed(expected, Format(v));
    }

    // Worded to follow "holds a" in the message of ExpectPrefs.
    static std::string TypeName(prefs::ValueType t) {
        return t == prefs::ValueType::Int     ? "whole number"
               : t == prefs::ValueType::Float ? "number"
                                              : "text";
    }

    // ---- program set-up -----------------------------------------------------------------

    Outcome Seed(const std::vector<Word>& w) {
        uint64_t seed = 0;
        const std::string& t = w.size() == 2 ? w[1].text : std::string();
        // Parsed as an integer and not with Whole, since a double would round seeds above 2^53.
        // For an unsigned type from_chars accepts no minus sign, so -1 is refused, and so is a
        // number beyond 64 bits.
        auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), seed);
        // The test for an empty text comes first for a reason: with any other count of words t is
        // empty, and w[1] may not exist. The last test refuses trailing characters, as in 12x.
        if (t.empty() || w[1].quoted || ec != std::errc() || end != t.data() + t.size())
            return Bad("usage: seed N (a whole number not below 0)");
        // Only kept here; Load applies it. A second seed line before the load replaces the first.
        pendingSeed_ = seed;
        return Ok();
    }

    Outcome RunsCommand(const std::vector<Word>& w) {
        if (w.size() != 2 || w[1].quoted || w[1].text != "keep") return Bad("usage: runs keep");
        // The callback that starts the keeping is optional, and a program that gave none cannot
        // run this line.
        if (!keepRuns_) return Bad("runs keep: this program keeps no runs");
        // While the handle is held, repeating `runs keep` changes nothing. The Runner keeps it to
        // its own end, so the runs are kept across later loads as well.
        if (!keptRuns_) keptRuns_ = keepRuns_();
        return Ok();
    }

    // The screen's size, and optionally the margins a notch or the system's bars keep from
    // view and the device's own pixels (a browser that draws at a lower resolution).
    // Both generators put in a given state at once: where a converted recording's first
    // frame found them.
    Outcome RandomState(const std::vector<Word>& w) {
        // Filled in the order of the usage text, w[1] into n[0] and so on: the seed, then state
        // and increment of the run's generator, then the same two for the looks.
        uint64_t n[5] = {};
        bool ok = w.size() == 6;
        for (size_t i = 1; ok && i < 6; ++i) {
            const std::string& t = w[i].text;
            // Read as 64-bit integers for the same reason as in Seed: a state rounded by a double
            // would be another state.
            auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), n[i - 1]);
            ok = !w[i].quoted && !t.empty() && ec == std::errc() && end == t.data() + t.size();
        }
        // A generator's increment is odd, as seeding makes it.
        if (!ok || n[2] % 2 == 0 || n[4] % 2 == 0)
            return Bad(
                "usage: random SEED RUN_STATE RUN_INCREMENT LOOKS_STATE LOOKS_INCREMENT (whole "
                "numbers not below 0, the increments odd)");
        // Takes effect at once, unlike `seed`. A seed still pending is applied at the next load,
        // so after this line.
        engine::Random::SetState(n[0], engine::RandomSource(n[1], n[2]),
                                 engine::RandomSource(n[3], n[4]));
        return Ok();
    }

    // The words are read into locals first and Screen is written only when the whole line is well
    // formed, so a bad line leaves the screen as it was. The optional parts come in a fixed order,
    // safe before device. A part left out is written as zeros, so `screen 800 600` also clears
    // margins and device size set by an earlier line.
    Outcome ScreenSize(const std::vector<Word>& w) {
        constexpr const char* kUsage =
            "usage: screen W H [safe LEFT TOP RIGHT BOTTOM] [device W H] (pixels; sizes are "
            "whole numbers above 0, margins 0 or more)";
        std::optional<int64_t> width, height;
        if (w.size() >= 3) {
            width = Whole(w[1], 1, 100000);
            height = Whole(w[2], 1, 100000);
        }
        // Also reached with fewer than three words, as both sizes are then still empty.
        if (!width || !height) return Bad(kUsage);
        float safe[4] = {0, 0, 0, 0};
        std::optional<int64_t> deviceWidth = 0, deviceHeight = 0;
        size_t i = 3;
        if (i < w.size() && w[i].text == "safe" && !w[i].quoted) {
            // The word safe and its four margins fill places i to i + 4, so the line must have at
            // least i + 5 words.
            if (i + 5 > w.size()) return Bad(kUsage);
            for (int k = 0; k < 4; ++k) {
                auto m = NumberIn(w[i + 1 + k], 0, limits::kMaxScreenPixels);
                if (!m) return Bad(kUsage);
                safe[k] = static_cast<float>(*m);
            }
            // In `screen 800 600 safe 0 20 0 10 device 1600 1200`, i goes from 3 to 8 here, where
            // device stands; 8 + 3 is then the line's 11 words.
            i += 5;
        }
        if (i < w.size() && w[i].text == "device" && !w[i].quoted) {
            // Nothing may follow the device size, so the count must match exactly.
            if (i + 3 != w.size()) return Bad(kUsage);
            deviceWidth = Whole(w[i + 1], 1, 100000);
            deviceHeight = Whole(w[i + 2], 1, 100000);
            if (!deviceWidth || !deviceHeight) return Bad(kUsage);
            i += 3;
        }
        // Catches a word that starts neither part: in `screen 800 600 wide`, i is still 3 of 4
        // words.
        if (i != w.size()) return Bad(kUsage);
        engine::Screen::width = static_cast<int>(*width);
        engine::Screen::height = static_cast<int>(*height);
        engine::Screen::safeLeft = safe[0];
        engine::Screen::safeTop = safe[1];
        engine::Screen::safeRight = safe[2];
        engine::Screen::safeBottom = safe[3];
        engine::Screen::deviceWidth = static_cast<int>(*deviceWidth);
        engine::Screen::deviceHeight = static_cast<int>(*deviceHeight);
        return Ok();
    }

    Outcome Load(const std::vector<Word>& w) {
        if (w.size() != 2) return Bad("usage: load SCENE");
        const std::string& name = w[1].text;
        // Looked up before the seed is used, so a misspelt scene leaves the pending seed for a
        // later load.
        if (!engine::World::FindScene(name)) {
            std::string known;
            for (auto& s : engine::World::Scenes()) known += (known.empty() ? "" : ", ") + s.name;
            return Bad("no scene named '" + name +
                       "' (scenes: " + (known.empty() ? "none" : known) + ")");
        }
        // Before the scene is loaded, so that random numbers drawn during the load already follow
        // from the seed. It is used once: a second load without a new seed line goes on from where
        // the generator stands.
        if (pendingSeed_) {
            engine::Random::InitState(*pendingSeed_);
            pendingSeed_.reset();
        }
        loop_.world().LoadSceneNow(name);
        return Ok();
    }

    // ---- frames and touches -------------------------------------------------------------

    Outcome FrameCommand(const std::vector<Word>& w) {
        // Both parts are optional, and a first argument other than dt is taken for N. `frame` runs
        // one frame, `frame dt 0.02` one of 0.02 seconds, `frame 10 dt 0.02` ten of them, and
        // `frame 0` none.
        int64_t count = 1;
        float dt = kDefaultFrameSeconds;
        size_t i = 1;
        if (i < w.size() && w[i].text != "dt") {
            auto n = Whole(w[i], 0, 100'000'000);
            if (!n) return Bad("usage: frame [N] [dt S]: N is a whole number, got " + Quote(w[i]));
            count = *n;
            ++i;
        }
        if (i < w.size()) {
            // The count is tested before w[i + 1] is read; a lone dt, a quoted one or another word
            // leaves s empty and ends in the usage message. A length of 0 is allowed here, unlike
            // in Wait, which divides by it.
            auto s = i + 1 < w.size() && w[i].text == "dt" && !w[i].quoted ? Number(w[i + 1])
                                                                           : std::nullopt;
            if (!s || *s < 0 || *s > limits::kMaxFrameSeconds || i + 2 != w.size())
                return Bad("usage: frame [N] [dt S] (S: seconds, 0 to 3600)");
            dt = static_cast<float>(*s);
        }
        // Stopping early is no failure of the line; RunLines asks Stopped afterwards and ends the
        // scenario.
        for (int64_t k = 0; k < count; ++k)
            if (!Frame(dt)) break;
        return Ok();
    }

    Outcome Wait(const std::vector<Word>& w) {
        std::optional<double> seconds;
        float dt = kDefaultFrameSeconds;
        if (w.size() >= 2) seconds = Number(w[1]);
        // Everything is gathered in formOk so that one usage message serves all mistakes. The
        // short circuit matters: seconds is read only when it holds a number, and w[2] only when
        // there are four words.
        bool formOk = seconds && *seconds >= 0 && *seconds <= limits::kMaxWaitSeconds &&
                      (w.size() == 2 || (w.size() == 4 && w[2].text == "dt"));
        if (formOk && w.size() == 4) {
            auto d = Number(w[3]);
            // The length must be above 0 because the number of frames is found by dividing by it.
            formOk = d && *d > 0 && *d <= limits::kMaxFrameSeconds;
            if (formOk) dt = static_cast<float>(*d);
        }
        if (!formOk)
            return Bad("usage: wait S [dt D] (S: 0 to 1000000 seconds, D: above 0, at most 3600)");
        // Whole frames until S seconds have passed; a sliver of rounding does not add a frame.
        const double wholeFrames = std::ceil(*seconds / dt - 1e-6);
        // With `wait 1.4 dt 0.7` the float 0.7 is slightly below 0.7, the quotient is 2.00000003,
        // and taking off 1e-6 first keeps it at 2 frames where rounding up alone would give 3. The
        // limit is tested on the double, because a very short frame could give a count too large
        // for int64_t. `wait 0` runs no frame.
        if (wholeFrames > static_cast<double>(limits::kMaxFrames))
            return Bad("wait " + Quote(w[1]) + " would run more than 100000000 frames");
        auto frames = static_cast<int64_t>(wholeFrames);
        for (int64_t k = 0; k < frames; ++k)
            if (!Frame(dt)) break;
        return Ok();
    }

    Outcome TouchCommand(const std::vector<Word>& w) {
        tapLift_.reset();  // a new touch line replaces a tap not yet lifted
        // Tap has three words and `none` two, so both are dealt with before the four-word form is
        // demanded.
        if (w.size() == 3 && w[1].text == "tap" && !w[1].quoted) return Tap(w[2]);
        if (w.size() == 2 && w[1].text == "none") {
            input::Input::ClearTouch();
            return Ok();
        }
        static const std::pair<const char*, input::TouchPhase> kPhases[] = {
            {"began", input::TouchPhase::Began},
            {"moved", input::TouchPhase::Moved},
            {"stationary", input::TouchPhase::Stationary},
            {"ended", input::TouchPhase::Ended},
            {"cancelled", input::TouchPhase::Canceled}};
        if (w.size() != 4) return Bad("usage: touch PHASE X Y | touch tap PATH | touch none");
        // Points into the static table, so it stays valid after the loop; null means that no phase
        // had this name.
        const input::TouchPhase* phase = nullptr;
        for (auto& [name, p] : kPhases)
            if (w[1].text == name) phase = &p;
        if (!phase)
            return Bad("a touch phase is began, moved, stationary, ended or cancelled, not '" +
                       w[1].text + "'");
        auto x = NumberIn(w[2], -limits::kMaxPosition, limits::kMaxPosition);
        auto y = NumberIn(w[3], -limits::kMaxPosition, limits::kMaxPosition);
        if (!x || !y)
            return Bad("a touch position is two numbers (screen pixels, -1000000 to 1000000)");
        // The position is passed on as written, with y already in the direction Input uses. Tap
        // has to turn its y round first, as it starts from the layout.
        input::Input::SetTouch({static_cast<float>(*x), static_cast<float>(*y)}, *phase);
        return Ok();
    }

    // Presses the control at `path` where it was drawn in the last frame: the touch begins at
    // the centre of what was shown of it and is lifted there a frame later, so a scenario says
    // which button it means and keeps working when the button moves.
    Outcome Tap(const Word& path) {
        Resolved r = Resolve(path.text);
        if (!r.error.empty()) return Bad(r.error);
        // A field that refers to an object or a component will do as well as the object's own
        // path, because ObjectAt follows it.
        engine::GameObject* object = ObjectAt(r.place);
        if (!object) return Bad(path.text + " is not an object or a component");
        const backend::FrameDriver& driver = loop_.driver();
        // Points into the driver's layout, which holds still here because no frame runs before the
        // method returns. Blockers and scroll views are passed over, as they are not what a tap
        // means to press, and so are areas without width or height, which have no inside to touch.
        const ui::HitTarget* target = nullptr;
        for (const ui::HitTarget& hit : driver.layout().hitTargets())
            if (hit.object.get() == object && hit.kind != ui::HitTarget::kBlocker &&
                hit.kind != ui::HitTarget::kScrollView && hit.x1 > hit.x0 && hit.y1 > hit.y0)
                target = &hit;  // the last one drawn is the one on top
        if (!target) {
            // Tells two mistakes apart: a control that was not in view, and an object that is no
            // control at all. A slider that is not interactable counts as the second.
            auto* slider = object->GetComponent<ui::Slider>();
            const bool control = object->GetComponent<ui::Button>() ||
                                 object->GetComponent<ui::Scrollbar>() ||
                                 (slider && slider->interactable);
            return Bad(path.text + (control
                                        ? " was not shown in the last frame"
                                        : " is not a control (a button, slider or scroll bar)"));
        }
        // The centre of the hit area: x0 = 100 and x1 = 300 give 200, y0 = 40 and y1 = 80 give 60.
        const float x = (target->x0 + target->x1) / 2;
        const float y = (target->y0 + target->y1) / 2;
        // A touch there lands on what was drawn on top: say so rather than press that instead.
        const ui::HitTarget* top = ui::TopHitAt(driver.layout(), {x, y});
        if (top && top->object.get() != object && top->kind != ui::HitTarget::kScrollView)
            return Bad(path.text + " is covered by '" +
                       (top->object ? top->object->name : std::string("nothing")) +
                       "' at its centre");
        // The layout counts y down from the top and touches count it up from the bottom: with a
        // layout height of 600, y = 60 becomes 540.
        const engine::Vec2 at{x, static_cast<float>(driver.layoutHeight()) - y};
        input::Input::SetTouch(at, input::TouchPhase::Began);
        // Kept for Frame, which lifts the touch at the same point once a frame has seen it begin.
        // Any later touch line drops it.
        tapLift_ = at;
        return Ok();
    }

    // The object a place leads to, or null when it leads to none: a property, a field of another
    // type, or a field whose component reference is empty.
    static engine::GameObject* ObjectAt(const Place& p) {
        switch (p.kind) {
            case Place::Kind::Object:
            case Place::Kind::Component:
                return p.object;
            case Place::Kind::Field:
                if (p.type->kind == reflect::Kind::Object) return p.type->objectOf(p.address).get();
                if (p.type->kind == reflect::Kind::Component) {
                    // The reference may be empty, and an object can be asked for only when there
                    // is a component.
                    engine::Component* c = p.type->componentOf(p.address);
                    return c ? &c->gameObject() : nullptr;
                }
                return nullptr;
            case Place::Kind::Property:
                return nullptr;
        }
        return nullptr;
    }

    // Keyboard text for the field that takes it (the login dialog's name): a quoted text is
    // typed as it stands; enter, backspace and escape are those keys.
    Outcome TypeCommand(const std::vector<Word>& w) {
        if (w.size() != 2) return Bad("usage: type \"TEXT\" | type enter|backspace|escape");
        const std::string& t = w[1].text;
        // Quotes decide the meaning: "enter" types five letters, a bare enter presses the key.
        if (!w[1].quoted && t != "enter" && t != "backspace" && t != "escape")
            return Bad("type takes a quoted text or enter, backspace or escape, not '" + t + "'");
        // The line is well formed but nothing takes text, so it fails as an expectation and not as
        // a bad line. Without the test the text would be sent where no field wants it.
        if (!input::TextInput::wanted()) return Failed("a field that takes typed text", "none");
        if (w[1].quoted)
            input::TextInput::Type(t);
        else if (t == "enter")
            input::TextInput::Enter();
        else if (t == "backspace")
            input::TextInput::Backspace();
        else
            input::TextInput::Escape();
        return Ok();
    }

    // The desktop's own keys outside typing, pressed between frames as the window does:
    // escape presses the back control in reach (else pauses or resumes), p pauses or resumes.
    Outcome KeyCommand(const std::vector<Word>& w) {
        if (w.size() != 2 || w[1].quoted || (w[1].text != "escape" && w[1].text != "p"))
            return Bad("usage: key escape|p");
        // Escape goes to the driver and p only to the world, as the back control in reach depends
        // on what the driver shows.
        if (w[1].text == "escape")
            backend::PressBackKey(loop_.driver());
        else
            backend::TogglePause(loop_.world());
        return Ok();
    }

    // The window or page loses or regains the focus, or goes to the background and comes
    // back, between frames, told to the game as the backends tell it.
    Outcome FocusCommand(const std::vector<Word>& w) {
        if (w.size() != 2 || w[1].quoted || (w[1].text != "lost" && w[1].text != "gained"))
            return Bad("usage: focus lost|gained");
        // The same lifecycle_ hears of focus, background and the end of the scenario, so it gets
        // them in the order of the lines.
        lifecycle_.FocusChanged(loop_.world(), w[1].text == "gained");
        return Ok();
    }

    Outcome BackgroundCommand(const std::vector<Word>& w) {
        if (w.size() != 1) return Bad("usage: background | foreground (no arguments)");
        // One handler serves both words; Command lets no other first word reach it, so the else
        // branch is foreground.
        if (w[0].text == "background")
            lifecycle_.SentToBackground(loop_.world());
        else
            lifecycle_.BroughtBack(loop_.world());
        return Ok();
    }

    // The phone turned on its side or upright again, between frames, as the backends tell
    // it: on its side the game stands still under the card that asks to turn it back.
    Outcome SidewaysCommand(const std::vector<Word>& w) {
        if (w.size() != 2 || w[1].quoted || (w[1].text != "on" && w[1].text != "off"))
            return Bad("usage: sideways on|off");
        loop_.driver().SetSideways(w[1].text == "on");
        return Ok();
    }

    // ---- fields and operations ----------------------------------------------------------

    Outcome Call(const std::vector<Word>& w) {
        if (w.size() < 2) return Bad("usage: call PATH [ARG...]");
        const std::string& path = w[1].text;
        // Split at the last dot, because the object's path may hold dots of its own: `call A.b.Go
        // 5` resolves "A.b", looks for the operation Go and passes one argument.
        size_t dot = path.rfind('.');
        if (dot == std::string::npos) return Bad("usage: call CLASS.OPERATION [ARG...]");
        std::string method = path.substr(dot + 1);
        Resolved r = Resolve(path.substr(0, dot));
        if (!r.error.empty()) return Bad(r.error);
        std::string error;
        // The operation's name helps to choose the component when the path names an object, so it
        // must be split off before the lookup.
        engine::Component* c = ComponentWithMethod(r.place, method, error);
        if (!c) return Bad(path.substr(0, dot) + " " + error);
        std::vector<reflect::Arg> args;
        for (size_t i = 2; i < w.size(); ++i) {
            reflect::Arg a;
            a.text = w[i].text;
            // The text is kept in either case and the number added when the word is one, so the
            // operation can take whichever its parameter needs. An unquoted 5 gives both, a quoted
            // "5" only the text.
            if (auto n = Number(w[i])) {
                a.isNumber = true;
                a.number = *n;
            }
            args.push_back(std::move(a));
        }
        // An operation says why it refused its arguments, or returns an empty text; the reason is
        // written to read on after the path.
        std::string why = c->Class().Method(method)->invoke(c, args);
        if (!why.empty()) return Bad(path + " " + why);
        return Ok();
    }

    Outcome Set(const std::vector<Word>& w) {
        if (w.size() != 3) return Bad("usage: set PATH VALUE");
        Resolved r = Resolve(w[1].text);
        if (!r.error.empty()) return Bad(r.error);
        // Turning the word into the place's type is left to Write, so a value of the wrong kind
        // comes back as a reason and makes the line bad.
        std::string why = Write(r.place, w[2]);
        if (!why.empty()) return Bad(w[1].text + " " + why);
        return Ok();
    }

    Outcome Expect(const std::vector<Word>& w) {
        if (w.size() < 2) return Bad("usage: expect PATH OP VALUE");
        const std::string& what = w[1].text;
        // These names are special only without quotes; a quoted one is resolved as a path.
        if (!w[1].quoted) {
            // The count is checked here because ExpectPrefs reads the key at once; `expect prefs`
            // alone falls through to the general usage message.
            if (what == "prefs" && w.size() >= 3) return ExpectPrefs(w);
            if (what == "count") return ExpectCount(w);
            if (what == "log" || what == "nolog") return ExpectLog(w);
            if (what == "ad") return ExpectAd(w);
            if (what == "http") return ExpectHttp(w);
            if (what == "hash") return ExpectHash(w);
        }
        if (w.size() != 4) return Bad("usage: expect PATH OP VALUE");
        auto op = ParseOp(w[2].text);
        if (!op) return Bad("'" + w[2].text + "' is not a comparison (== != < <= > >=)");
        Resolved r = Resolve(what);
        if (!r.error.empty()) return Bad(r.error);
        Value v;
        std::string error;
        // Fails for places that hold no single value, such as an object or a list; `print` can
        // still describe those.
        if (!Read(r.place, v, error)) return Bad(what + " " + error);
        bool held = Compare(v, *op, w[3], error);
        // Compare sets the error when the word does not suit the value's type. It is tested before
        // held, so a mistake in the line is not reported as a wrong value.
        if (!error.empty()) return Bad(what + ": " + error);
        if (held) return Ok();
        return Failed(what + " " + OpText(*op) + " " + Quote(w[3]), Format(v));
    }

    // The run's state hash (as `print hash` prints it), equal or not to a number.
    Outcome ExpectHash(const std::vector<Word>& w) {
        // Read as a full 64-bit integer: through a double, neighbouring large hashes would look
        // equal.
        uint64_t want = 0;
        const std::string& t = w.size() == 4 ? w[3].text : std::string();
        auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), want);
        // The count is tested first, which makes w[2] and w[3] safe to read in the tests after it.
        // Only == and != are taken, because order between hashes means nothing.
        if (w.size() != 4 || (w[2].text != "==" && w[2].text != "!=") || w[3].quoted || t.empty() ||
            ec != std::errc() || end != t.data() + t.size())
            return Bad("usage: expect hash ==|!= N (a whole number not below 0)");
        const uint64_t now = physics::RunStateHash(loop_.world());
        // Holds when the equality found is the equality asked for: with equal hashes the left side
        // is true, so == passes and != fails.
        if ((now == want) == (w[2].text == "==")) return Ok();
        return Failed("hash " + w[2].text + " " + t, std::to_string(now));
    }

    Outcome ExpectCount(const std::vector<Word>& w) {
        if (w.size() != 5) return Bad("usage: expect count \"TAG\" OP N");
        auto op = ParseOp(w[3].text);
        if (!op) return Bad("'" + w[3].text + "' is not a comparison (== != < <= > >=)");
        int n = loop_.world().CountWithTag(w[2].text);
        std::string error;
        // The count goes through the same Compare as a field, so all six operators work; `expect
        // count "Enemy" >= 3` with two such objects fails and reports 2.
        bool held = Compare(Value::Int(n), *op, w[4], error);
        if (!error.empty()) return Bad(error);
        if (held) return Ok();
        return Failed("count " + QuoteText(w[2].text) + " " + OpText(*op) + " " + Quote(w[4]),
                      std::to_string(n));
    }

    Outcome ExpectLog(const std::vector<Word>& w) {
        if (w.size() != 3) return Bad("usage: expect log \"TEXT\" | expect nolog \"TEXT\"");
        bool want = w[1].text == "log";
        // Looks through the lines the log still holds, so an old line can satisfy the check; `log
        // clear` sets the point from which lines count.
        bool found = engine::Debug::Contains(w[2].text);
        if (found == want) return Ok();
        // A failed nolog shows the text that should not have been there; a failed log shows the
        // latest lines, since there is no match to show.
        return Failed(w[1].text + " " + QuoteText(w[2].text),
                      found ? QuoteText(w[2].text) : LastLines());
    }

    // The last few log lines, for a failed `expect log`.
    static std::string LastLines() {
        const auto& lines = engine::Debug::Lines();
        if (lines.empty()) return "no log lines";
        constexpr size_t kShown = 5;
        // With 8 lines the first one shown is number 3 counted from 0, so the last five appear
        // after "... "; with five or fewer all are shown and the dots are left out.
        size_t first = lines.size() > kShown ? lines.size() - kShown : 0;
        std::string s = first > 0 ? "... " : "";
        for (size_t i = first; i < lines.size(); ++i)
            s += (i > first ? ", " : "") + QuoteText(lines[i]);
        return s;
    }

    Outcome ExpectAd(const std::vector<Word>& w) {
        bool none = w.size() == 3 && w[2].text == "none" && !w[2].quoted;
        bool shown = w.size() == 4 && w[2].text == "shown";
        if (!none && !shown) return Bad("usage: expect ad shown PLACEMENT | expect ad none");
        // Only the newest request is compared: after requests for "a" and then "b", `shown "b"`
        // holds and `shown "a"` fails. `none` needs the list to be empty.
        std::vector<std::string> requests = loop_.ads().TakeShown();
        std::string got = requests.empty() ? "none" : QuoteText(requests.back());
        if (none) return requests.empty() ? Ok() : Failed("ad none", "shown " + got);
        if (!requests.empty() && requests.back() == w[3].text) return Ok();
        return Failed("ad shown " + QuoteText(w[3].text),
                      requests.empty() ? "none" : "shown " + got);
    }

    Outcome ExpectHttp(const std::vector<Word>& w) {
        if (auto refused = RefusedWhenLive("expect http")) return *refused;
        if (w.size() != 3) return Bad("usage: expect http \"URL\" | expect http none");
        // Unlike the adverts, any request in the list may match, not just the newest. A quoted
        // "none" is compared as an address, and only the bare word asks for no requests.
        std::vector<std::string> sent = loop_.http().TakeSent();
        if (w[2].text == "none" && !w[2].quoted)
            return sent.empty() ? Ok() : Failed("http none", JoinQuoted(sent));
        for (auto& url : sent)
            if (url == w[2].text) return Ok();
        return Failed("http " + QuoteText(w[2].text), JoinQuoted(sent));
    }

    Outcome LogCommand(const std::vector<Word>& w) {
        if (w.size() != 2 || w[1].text != "clear") return Bad("usage: log clear");
        // Makes later `expect log` and `expect nolog` lines judge only what is logged from here
        // on.
        engine::Debug::ClearLines();
        return Ok();
    }

    // A picture of the last frame, when the scenario runs in a window; headless nothing is
    // drawn, and the line only checks its form.
    Outcome Screenshot(const std::vector<Word>& w) {
        if (w.size() != 2) return Bad("usage: screenshot FILE");
        headless::Window* window = loop_.window();
        if (!window) return Ok();
        std::string why;
        if (!window->Screenshot(w[1].text, &why)) return Bad(why);
        // Printed only once the picture has been taken; a headless run passes without this line of
        // output.
        out_ << "screenshot: " << w[1].text << "\n";
        return Ok();
    }

    // ---- scripted services --------------------------------------------------------------

    Outcome Ad(const std::vector<Word>& w) {
        // The two-word form has to be tested first: the next test sends every longer `ad house`
        // line to HouseAdsState, which would answer this one with its own usage text.
        if (w.size() == 2 && w[1].text == "house") {
            loop_.UseHouseAds();
            return Ok();
        }
        if (w.size() >= 2 && w[1].text == "house" && !w[1].quoted) return HouseAdsState(w);
        // As a replay's: the scripted service reports only what the lines say (a show starts
        // no advert by itself), for a converted recording holds every report it made.
        if (w.size() == 2 && w[1].text == "scripted" && !w[1].quoted) {
            loop_.ads().ReportOnlyWhenTold(true);
            return Ok();
        }
        if (w.size() >= 2 && w[1].text == "queue" && !w[1].quoted) return QueueAdReport(w);
        if (w.size() == 3 && w[1].text == "ready") {
            loop_.ads().MakeReady(w[2].text);
            return Ok();
        }
        if (w.size() == 3 && w[1].text == "end") {
            // The result must be one of three words, and another one is refused before the service
            // hears of it.
            const std::string& r = w[2].text;
            if (r == "finished")
                loop_.ads().End(ads::ShowResult::Finished);
            else if (r == "skipped")
                loop_.ads().End(ads::ShowResult::Skipped);
            else if (r == "failed")
                loop_.ads().End(ads::ShowResult::Failed);
            else
                return Bad("an advert ends finished, skipped or failed, not '" + r + "'");
            return Ok();
        }
        return Bad(
            "usage: ad ready PLACEMENT | ad end finished|skipped|failed | ad house | "
            "ad scripted");
    }

    // Splits at commas and leaves out empty pieces: "a,,b" gives a and b. Spaces are not trimmed,
    // so "a, b" gives a second item that begins with a space.
    static std::vector<std::string> CommaList(const std::string& list) {
        std::vector<std::string> out;
        size_t start = 0;
        while (start < list.size()) {
            size_t comma = list.find(',', start);
            if (comma == std::string::npos) comma = list.size();
            if (comma > start) out.push_back(list.substr(start, comma - start));
            start = comma + 1;
        }
        return out;
    }

    // The house adverts as a converted recording's run found them: initialised or not, how
    // many shown so far, the placements named so far and those still to be reported ready.
    Outcome HouseAdsState(const std::vector<Word>& w) {
        constexpr const char* kUsage =
            "usage: ad house state true|false SHOWN \"PLACEMENT,...\" \"PLACEMENT,...\"";
        if (w.size() != 7 || w[2].text != "state" || (w[3].text != "true" && w[3].text != "false"))
            return Bad(kUsage);
        // The upper limit makes the cast to int below exact.
        auto shown = Whole(w[4], 0, INT32_MAX);
        if (!shown) return Bad(kUsage);
        // Must come before houseAds(), whose result is used without a test for null.
        loop_.UseHouseAds();
        loop_.houseAds()->Restore({w[3].text == "true", CommaList(w[5].text), CommaList(w[6].text),
                                   static_cast<int>(*shown)});
        return Ok();
    }

    // A report of the advert service that waits to be delivered at the next frame, as a
    // converted recording's run found it.
    Outcome QueueAdReport(const std::vector<Word>& w) {
        // A word's position in its table is the number put into the report, so the order of the
        // entries must not change.
        static const char* const kKinds[] = {"ready", "error", "started", "finished"};
        static const char* const kResults[] = {"failed", "skipped", "finished"};
        // kind starts as not found and must be set by a match. result starts at 0, the value that
        // reports other than finished carry.
        int kind = -1, result = 0;
        if (w.size() == 4 || w.size() == 5)
            for (int k = 0; k < 4; ++k)
                if (w[2].text == kKinds[k]) kind = k;
        // Only finished takes a result. `ad queue finished "P" skipped` gives kind 3 and result 1;
        // without the last word result stays -1 and the usage is shown. `ad queue ready "P"` gives
        // 0 and 0, and a fifth word after ready sets kind back to -1.
        if (kind == 3) {
            result = -1;
            for (int r = 0; r < 3 && w.size() == 5; ++r)
                if (w[4].text == kResults[r]) result = r;
        } else if (w.size() != 4) {
            kind = -1;
        }
        if (kind < 0 || result < 0)
            return Bad(
                "usage: ad queue ready|error|started \"TEXT\" | ad queue finished \"PLACEMENT\" "
                "finished|skipped|failed");
        // Handed to ads::Current() and not to loop_.ads(), so the report is not tied to the
        // scripted service.
        ads::Current().QueueReport(
            {static_cast<uint8_t>(kind), w[3].text, static_cast<uint8_t>(result)});
        return Ok();
    }

    // With the real online services in use, nothing scripted is there to answer or check.
    std::optional<Outcome> RefusedWhenLive(const char* what) const {
        // An empty optional means go on. Handlers ask this before they look at their words, so
        // with live services even a malformed line gets this message.
        if (!loop_.live()) return std::nullopt;
        return Bad(std::string(what) +
                   " answers the scripted services; this scenario talks to the real ones "
                   "(--online-settings)");
    }

    static std::optional<int> StatusCode(const std::string& text) {
        // Digits are read one by one, so signs, decimals and exponents are refused: "404" grows 4,
        // 40, 404, while "1e2" fails at the e although it would be 100 as a number. "099" has
        // three digits but gives 99, below the range.
        if (text.size() != 3) return std::nullopt;
        int status = 0;
        for (char c : text) {
            if (c < '0' || c > '9') return std::nullopt;
            status = status * 10 + (c - '0');
        }
        if (status < 100 || status > 599) return std::nullopt;
        return status;
    }

    // `http reply [N] ok "BODY" | fail "ERROR" ["BODY"]`: the oldest pending request, or the
    // Nth the scenario sent (1 the first), completes so; `http reply status CODE "BODY"`: the
    // oldest, as a server with that status would.
    Outcome HttpCommand(const std::vector<Word>& w) {
        if (auto refused = RefusedWhenLive("http")) return *refused;
        constexpr const char* kUsage =
            "usage: http reply [N] ok \"BODY\" | http reply [N] fail \"ERROR\" [\"BODY\"] | "
            "http reply status CODE \"BODY\"";
        if (w.size() < 3 || w[1].text != "reply") return Bad(kUsage);
        // Tested before the general form, where the word status would be taken for a request
        // number and refused.
        if (w.size() == 5 && w[2].text == "status") {
            const std::optional<int> status = StatusCode(w[3].text);
            if (!status) return Bad("an HTTP status is a whole number from 100 to 599");
            if (!loop_.http().ReplyOldestWithStatus(*status, w[4].text))
                return Failed("a pending HTTP request", "none");
            return Ok();
        }
        // Where ok or fail is expected: word 2, or word 3 when a request number stands before it.
        size_t at = 2;
        std::optional<int64_t> number;
        if (!w[2].quoted && w[2].text != "ok" && w[2].text != "fail") {
            number = Whole(w[2], 1, INT32_MAX);
            if (!number) return Bad(kUsage);
            ++at;
        }
        // The words from ok or fail onward. w[at] is read only when rest is 2 or 3, so `http reply
        // 2`, with rest 0, ends in the usage message.
        const size_t rest = w.size() - std::min(w.size(), at);
        const bool ok = rest == 2 && w[at].text == "ok";
        const bool fail = (rest == 2 || rest == 3) && w[at].text == "fail";
        if (!ok && !fail) return Bad(kUsage);
        const std::string& text = w[at + 1].text;
        // After ok the text is the body; after fail it is the error, with a body only when a third
        // word follows. `http reply 2 fail "timeout" "busy"` has rest 3, the error "timeout" and
        // the body "busy".
        const std::string body = ok ? text : rest == 3 ? w[at + 2].text : std::string();
        const std::string error = ok ? std::string() : text;
        if (!number) {
            if (!loop_.http().ReplyOldest(ok, body, error))
                return Failed("a pending HTTP request", "none");
            return Ok();
        }
        // Numbers start at 1 in a scenario and at 0 in the list of requests. When the reply is not
        // taken, the length of that list tells why: with 3 requests sent, number 4 was not sent,
        // while number 2 already has its answer.
        if (!loop_.http().Reply(static_cast<size_t>(*number - 1), ok, body, error))
            return Failed("a pending HTTP request " + std::to_string(*number),
                          loop_.http().sentRequests().size() < static_cast<size_t>(*number)
                              ? "it was not sent"
                              : "it has its answer");
        return Ok();
    }

    Outcome Social(const std::vector<Word>& w) {
        if (auto refused = RefusedWhenLive("social")) return *refused;
        social::ScriptedSocial& s = loop_.social();
        if (w.size() >= 3 && w[1].text == "login") {
            // ok [PERMISSIONS]: logged in, granted those (a comma list) or what was asked;
            // cancel / fail with the error the game is given: the login stays as it was.
            const bool ok = w[2].text == "ok" && (w.size() == 4 || w.size() == 5);
            const bool cancel = w[2].text == "cancel" && (w.size() == 3 || w.size() == 4);
            const bool fail = w[2].text == "fail" && w.size() == 4;
            if (!ok && !cancel && !fail)
                return Bad(
                    "usage: social login ok USERID [\"PERMISSION,...\"] | social login cancel "
                    "[\"ERROR\"] | social login fail \"ERROR\"");
            // Stays false when no login was waiting, which is reported as a failed expectation,
            // since the line itself is well formed.
            bool answered = false;
            if (ok && w.size() == 5)
                answered = s.AnswerLogin(social::LoginResult{},
                                         social::AccessToken{w[3].text, CommaList(w[4].text)});
            else if (ok)
                answered = s.AnswerLogin(true, w[3].text);
            else
                answered =
                    s.AnswerLogin(social::LoginResult{cancel, w.size() == 4 ? w[3].text : ""},
                                  s.CurrentAccessToken());
            if (!answered) return Failed("a pending social login", "none");
            return Ok();
        }
        if (w.size() >= 4 && w[1].text == "graph") {
            const std::string& path = w[2].text;
            const std::string& how = w[3].text;
            // Filled by one of the branches below and delivered in one place after them, so a line
            // refused in a branch leaves the request pending.
            social::GraphResult result;
            if (how == "ok" && w.size() == 5) {
                // Parsed here so that bad JSON is reported as a mistake in the scenario; the game
                // gets an answer only when it is an object.
                auto fields = social::ParseResultDictionary(w[4].text);
                if (!fields)
                    return Bad("the answer of a graph request must be a JSON object, got " +
                               Quote(w[4]));
                result.fields = std::move(*fields);
                result.rawResult = w[4].text;
            } else if (how == "picture" && (w.size() == 4 || w.size() == 5 || w.size() == 6)) {
                // A PNG picture, 128 x 128 unless a size is given; "broken": bytes that claim
                // to be a 128 x 128 picture but do not decode.
                std::optional<int64_t> width = 128, height = 128;
                bool broken = w.size() == 5 && w[4].text == "broken" && !w[4].quoted;
                if (w.size() == 6) {
                    // The limit bounds the memory the picture takes: 4096 x 4096 pixels of 4 bytes
                    // are 64 MiB.
                    width = Whole(w[4], 1, 4096);
                    height = Whole(w[5], 1, 4096);
                }
                // One word after picture can only be broken. Emptying the width makes a lone size
                // fail the next test and show the usage.
                if (w.size() == 5 && !broken) width.reset();
                if (!width || !height)
                    return Bad("usage: social graph \"PATH\" picture [W H | broken]");
                result.picture = broken ? social::Picture{128, 128, "not a picture"}
                                        : ScriptedPicture(static_cast<int>(*width),
                                                          static_cast<int>(*height), path);
                result.rawResult = result.picture->encoded;
            } else if (how == "picture" && w.size() == 7) {
                // The picture's own encoded bytes, as a recording holds them.
                auto width = Whole(w[4], 0, INT32_MAX), height = Whole(w[5], 0, INT32_MAX);
                if (!width || !height || !w[6].quoted)
                    return Bad("usage: social graph \"PATH\" picture W H \"BYTES\"");
                result.picture =
                    social::Picture{static_cast<int>(*width), static_cast<int>(*height), w[6].text};
                result.rawResult = w[6].text;
            } else if (how == "fail" && w.size() >= 4 && w.size() <= 6) {
                // A bare fail still gets a text, so the game sees an error and not an empty one.
                result.error = w.size() >= 5 ? w[4].text : "the graph request failed";
                if (w.size() == 6) result.rawResult = w[5].text;  // the answer that failed
            } else {
                return Bad(
                    "usage: social graph \"PATH\" ok \"JSON\" | picture [W H [\"BYTES\"] | "
                    "broken] | fail [\"ERROR\" [\"ANSWER\"]]");
            }
            // A request is found by its path. When none matches, the message lists the pending
            // paths, which shows a misspelt one at once.
            if (!s.AnswerGraph(path, result))
                return Failed("a pending graph request " + QuoteText(path),
                              JoinQuoted(s.pendingGraphPaths()));
            return Ok();
        }
        return Bad("usage: social login ... | social graph ...");
    }

    // A picture as the social network sends one: a PNG of a blocky face in a colour taken
    // from the request's path, so rows tell apart in a screenshot.
    static social::Picture ScriptedPicture(int width, int height, const std::string& path) {
        // The 32-bit FNV-1a hash of the path. It is worked out here and not taken from std::hash,
        // whose values may differ between libraries, so the same path always gives the same
        // picture. The cast to unsigned keeps bytes above 127 from being sign-extended.
        uint32_t hash = 2166136261u;
        for (char c : path) hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
        render::Bitmap b;
        b.width = width;
        b.height = height;
        // The cast comes first so that the product is worked out in size_t and not in int.
        b.rgba.resize(static_cast<size_t>(width) * height * 4);
        // Seven bits of the hash for each channel give 90 to 217, always darker than the 235 of
        // the background, so the pattern stays visible in whatever colour comes out.
        const uint8_t fg[3] = {static_cast<uint8_t>(90 + (hash & 0x7F)),
                               static_cast<uint8_t>(90 + ((hash >> 8) & 0x7F)),
                               static_cast<uint8_t>(90 + ((hash >> 16) & 0x7F))};
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                // Folds the five columns to 0, 1, 2, 1, 0, which makes the face symmetric. At
                // width 10, x = 7 lies in column 3, and min(3, 4 - 3) gives 1, the same as for x =
                // 2.
                const int cx = std::min(x * 5 / width, 4 - x * 5 / width);  // mirrored 5 x 5
                const int cy = y * 5 / height;
                // One bit of the hash decides a cell: cy * 3 + cx runs from 0 to 14, so the 15
                // different cells have a bit each.
                const bool on = (hash >> ((cy * 3 + cx) % 24)) & 1;
                uint8_t* p = &b.rgba[(static_cast<size_t>(y) * width + x) * 4];
                for (int c = 0; c < 3; ++c) p[c] = on ? fg[c] : 235;
                p[3] = 255;
            }
        return social::Picture{width, height, render::EncodePng(b)};
    }

    Outcome ClockCommand(const std::vector<Word>& w) {
        if (w.size() == 3 && w[1].text == "set") {
            auto t = device::DateTime::Parse(w[2].text);
            if (!t) return Bad("expected a date and time YYYY-MM-DDTHH:MM:SS, got " + Quote(w[2]));
            loop_.clock().Set(*t);
            return Ok();
        }
        if (w.size() == 3 && w[1].text == "advance") {
            // Checked before it is turned into ticks: the clock stays within years 1 to 9999.
            constexpr double kTenThousandYears = 10000 * 366 * 86400.0;
            // Negative seconds are allowed and turn the clock back. The first, rough limit keeps
            // the sum below to a size a double handles well.
            auto s = NumberIn(w[2], -kTenThousandYears, kTenThousandYears);
            const int64_t now = loop_.clock().Now().ticks;
            // Added up as doubles, since the sum in whole ticks could overflow before it is
            // checked. The 0 without a number is not used, because !s is tested first.
            const double to = s ? static_cast<double>(now) + *s * device::kTicksPerSecond : 0;
            // The exact limits: on a clock at the first second of year 1, `clock advance -1` is
            // refused and the clock stays where it was.
            if (!s || to < static_cast<double>(device::DateTime::FromParts(1, 1, 1)->ticks) ||
                to > static_cast<double>(
                         device::DateTime::FromParts(9999, 12, 31, 23, 59, 59)->ticks))
                return Bad(
                    "expected a number of seconds that keeps the clock within the years 1 "
                    "to 9999, got " +
                    Quote(w[2]));
            loop_.clock().Advance(device::TimeSpan::FromSeconds(*s));
            return Ok();
        }
        return Bad("usage: clock set YYYY-MM-DDTHH:MM:SS | clock advance SECONDS");
    }

    // ---- objects ------------------------------------------------------------------------

    Outcome Spawn(const std::vector<Word>& w) {
        if (w.size() != 4) return Bad("usage: spawn PATH X Y | spawn PATH at TAG");
        Resolved r = Resolve(w[1].text);
        if (!r.error.empty()) return Bad(r.error);
        std::string error;
        const engine::Template* t = TemplateAt(r.place, error);
        if (!t) return Bad(w[1].text + " " + error);
        engine::Vec3 at;
        // Both forms have four words, so the bare word at in the place of X tells them apart.
        if (w[2].text == "at" && !w[2].quoted) {
            engine::ObjectRef o = loop_.world().FindWithTag(w[3].text);
            // The line is well formed but the world has no such object, so it fails as an
            // expectation.
            if (!o) return Failed("a shown object tagged " + QuoteText(w[3].text), "none");
            at = o->position();
            // Only x and y are taken from the object, so both forms spawn at z = 0.
            at.z = 0;
        } else {
            auto x = NumberIn(w[2], -limits::kMaxPosition, limits::kMaxPosition);
            auto y = NumberIn(w[3], -limits::kMaxPosition, limits::kMaxPosition);
            if (!x || !y)
                return Bad("usage: spawn PATH X Y | spawn PATH at TAG (X, Y: -1000000 to 1000000)");
            at = {static_cast<float>(*x), static_cast<float>(*y), 0};
        }
        engine::Instantiate(t, at, 0);
        return Ok();
    }

    Outcome Print(const std::vector<Word>& w) {
        if (w.size() != 2) return Bad("usage: print PATH");
        // Tested before the path is resolved, because hash names no place in the game.
        if (w[1].text == "hash") {  // the run's state hash, as a replay checks it
            out_ << "hash = " << physics::RunStateHash(loop_.world()) << std::endl;
            return Ok();
        }
        Resolved r = Resolve(w[1].text);
        if (!r.error.empty()) return Bad(r.error);
        // At once, for whoever watches a long scenario (or waits for it to get somewhere).
        out_ << w[1].text << " = " << Describe(r.place) << std::endl;
        return Ok();
    }

    static std::string DescribeObject(const engine::GameObject* o) {
        if (!o) return "no object";
        return "object " + QuoteText(o->name) + (o->activeInHierarchy() ? " (shown)" : " (hidden)");
    }

    static std::string Describe(const Place& p) {
        // Tries the place as a single value first and describes what it is only when that fails,
        // so `print` also works on places that `expect` refuses.
        Value v;
        std::string error;
        if (Read(p, v, error)) return Format(v);
        if (p.kind == Place::Kind::Object || p.kind == Place::Kind::Component)
            return DescribeObject(p.object);
        switch (p.type->kind) {
            // Gives the length and not the items, which keeps the output to one line however long
            // the list is.
            case reflect::Kind::List:
                return "list of " + std::to_string(p.type->count(p.address));
            case reflect::Kind::Template: {
                const engine::Template* t = p.type->templateOf(p.address);
                return t ? "template " + QuoteText(t->name) : "no template";
            }
            case reflect::Kind::Object:
                // An object is named, not opened up, and a component likewise. Two objects that
                // refer to each other therefore cannot send the recursion round in circles.
                return DescribeObject(p.type->objectOf(p.address).get());
            case reflect::Kind::Component: {
                engine::Component* c = p.type->componentOf(p.address);
                return c ? c->Class().name + " on " + DescribeObject(&c->gameObject())
                         : "no component";
            }
            default: {
                std::string s = "{";
                for (auto& f : p.type->fields) {
                    // A structure is printed field by field. A new Place is of kind Field already,
                    // so the type and the address inside the parent are all it needs, and nested
                    // structures go through Describe again.
                    Place sub;
                    sub.type = f.type;
                    sub.address = f.address(p.address);
                    // s starts as "{", so a length above 1 means that a field has been written and
                    // a comma is due: {a = 1, b = 2}.
                    s += (s.size() > 1 ? ", " : "") + f.name + " = " + Describe(sub);
                }
                return s + "}";
            }
        }
    }

    // Both streams belong to the caller and must outlive the Runner.
    std::ostream& out_;
    std::ostream& err_;
    headless::Loop loop_;
    backend::Lifecycle lifecycle_;
    // May be empty; gives 0 until the program is asked to end, then the signal's number.
    std::function<int()> stopSignal_;
    // May be empty; starts the keeping of runs and returns the handle that stands for it.
    std::function<std::shared_ptr<void>()> keepRuns_;
    int stopped_ = 0;  // the signal that stopped the scenario
    // Set by `seed` and used up by the next successful `load`.
    std::optional<uint64_t> pendingSeed_;
    std::shared_ptr<void> keptRuns_;       // `runs keep`
    std::optional<engine::Vec2> tapLift_;  // where a tap begun this frame is lifted
    // Lines that held at least one word, for the summary.
    int commands_ = 0;
};

// Keeps the game's log lines quiet (or passes them on) for the run, then restores the sink.
class LogSinkScope {
public:
    // The old sink is copied before either branch replaces it. The verbose sink holds err by
    // reference, so that stream must live at least as long as the scope.
    LogSinkScope(bool verbose, std::ostream& err) : saved_(engine::Debug::sink) {
        if (verbose)
            engine::Debug::sink = [&err](std::string_view line) { err << line << "\n"; };
        else
            engine::Debug::sink = nullptr;
    }
    // Runs on every way out of RunStream, so the next scenario, or the program itself, finds the
    // sink it had.
    ~LogSinkScope() { engine::Debug::sink = saved_; }

private:
    std::function<void(std::string_view)> saved_;
};

int RunStream(std::istream& in, const std::string& name, const Options& options, bool summary) {
    std::ostream& out = options.out ? *options.out : std::cout;
    std::ostream& err = options.err ? *options.err : std::cerr;
    // These values belong to the process and not to the Runner, so they are reset first; otherwise
    // a second scenario would start with what the one before it left.
    headless::ResetPlatformValues();
    // Declared before the Runner and so destroyed after it: lines logged while the loop is taken
    // down still go to this sink.
    LogSinkScope sink(options.verbose, err);
    Runner runner(options, out, err);
    int code = runner.Run(in, name);
    // Printed only for a scenario that passed, and only for RunFile; RunText asks for no summary.
    // A failing run has already written its line to err.
    if (code == kPassed && summary)
        out << name << ": passed, " << runner.commands() << " commands, "
            << engine::Time::frameCount << " frames" << (options.window ? " in a window" : "")
            << "\n";
    return code;
}

}  // namespace

// A shorthand that sets the preferences path and leaves the other options at their defaults.
int RunFile(const std::string& path, const std::string& prefsPath) {
    Options options;
    options.prefsPath = prefsPath;
    return RunFile(path, options);
}

int RunFile(const std::string& path, const Options& options) {
    std::ifstream in(path);
    // A file that cannot be opened ends with the code of a bad line, before any platform value is
    // reset.
    if (!in) {
        (options.err ? *options.err : std::cerr) << path << ": cannot read the scenario file\n";
        return kBadLine;
    }
    return RunStream(in, path, options, true);
}

// The name stands where a file's path would in messages, as the text itself has none.
int RunText(const std::string& text, const std::string& name, const Options& options) {
    std::istringstream in(text);
    return RunStream(in, name, options, false);
}

}  // namespace scenario
