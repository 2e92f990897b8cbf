/*
 * Plays a recorded run again in a headless loop and judges whether it comes out the same. OpenRun
 * unpacks the file and calls Start, which builds the loop, puts back the recorded starting state
 * and begins the run. Each Step applies the items up to the next frame, runs that frame with its
 * recorded time and touch, then compares the hashes stored after it. Outcome weighs those
 * comparisons and the final figures against the recording. Program-wide values are changed on the
 * way, so they are saved when the player is built and given back when it is destroyed.
 */
#include "platform/replay/replay.h"

#include <optional>

#include "platform/backend/frame_driver.h"
#include "platform/backend/headless/headless_loop.h"
#include "platform/backend/pause_key.h"
#include "platform/device/clock.h"
#include "platform/engine/random.h"
#include "platform/engine/time.h"
#include "platform/engine/world.h"
#include "platform/input/input.h"
#include "platform/input/text_input.h"
#include "platform/physics/run_state_hash.h"
#include "platform/recording/recorder.h"
#include "platform/recording/recording.h"
#include "platform/recording/run_start.h"

namespace replay {

// Reads the recording's own start and end data without playing anything. With a null `out` it just
// tells whether the file unpacks; on failure `out` is left untouched.
bool ReadSummary(std::span<const uint8_t> file, Summary* out, std::string* why) {
    Recording rec;
    if (!Unpack(file, &rec, why)) return false;
    if (out) {
        out->simulation = rec.start.simulation;
        // A run that was given its own seed reports that one, otherwise the seed recorded at the
        // start.
        out->seed = rec.start.runSeeded ? rec.start.runSeed : rec.start.seed;
        out->ticket = rec.start.ticket;
        out->frames = rec.end.frames;
        out->seconds = static_cast<double>(rec.end.micros) / 1e6;
        out->score = rec.end.figures.score;
        out->stars = rec.end.figures.stars;
        out->gems = rec.end.figures.gems;
        out->ship = rec.end.figures.ship;
        out->startedAtUnixMs = rec.start.startedAtUnixMs;
        out->complete = rec.end.complete;
    }
    return true;
}

namespace {

// The program's input values a replay changes, given back when it is done.
struct InputValues {
    InputValues()
        : hadTouch(input::Input::touchCount() > 0),
          touch(input::Input::GetTouch(0)),
          wantedText(input::TextInput::wanted()),
          seedEachRun(engine::Random::seedsEachRun()) {}
    void Restore() const {
        engine::Random::CancelNextRunSeed();  // a replay that never began its run
        // Order matters here: the touch is set even if none was held, so the clearing has to
        // follow it, and the wish for text input is put back after the reset so that it stands
        // last.
        input::Input::SetTouch(touch.position, touch.phase);
        if (!hadTouch) input::Input::ClearTouch();
        input::TextInput::Reset();
        input::TextInput::Want(wantedText);
        engine::Random::SeedEachRun(seedEachRun);
    }
    bool hadTouch;
    input::Touch touch;
    bool wantedText;
    bool seedEachRun;
};

// One playthrough of one recording. `next_` moves forward through `items_` and never back, so
// playing again takes a new object.
class RecordedRun final : public Player {
public:
    explicit RecordedRun(Recording rec) : rec_(std::move(rec)) {}

    // The loop has to go first, by hand: members are destroyed after this body, so the values
    // would otherwise be restored while the loop's world and services were still in place.
    ~RecordedRun() override {
        loop_.reset();  // the previous world, store and services are back
        programValues_.Restore();
        inputValues_.Restore();
    }

    // Call once, before Step. After a false return the object is fit only to be destroyed, which
    // gives back whatever had been changed by then.
    bool Start(std::string* why) {
        StreamReader reader(rec_.stream);
        Item item;
        // The stream is read whole in advance, so frame times can be asked for by index while the
        // run is still at an earlier frame.
        while (reader.Next(item)) {
            items_.push_back(item);
            if (item.tag == Tag::Frame) frameMicros_.push_back(item.micros);
        }
        if (!RunHooks::registered()) {
            if (why) *why = "this program cannot play runs";
            return false;
        }
        loop_ = std::make_unique<headless::Loop>();
        // The loop comes with its own store, clock and services, so the recorded contents go in
        // once it exists and before the run starts, when game code may read them.
        FillStore(rec_.start);
        loop_->clock().Set(device::DateTime{rec_.start.deviceClockTicks});
        // The house service is given its recorded state and makes its reports itself; for another
        // service they come from the stream through GiveAnswer.
        if (rec_.start.adverts.service == AdvertsState::kHouse) {
            loop_->UseHouseAds();
            ApplyAdverts(rec_.start.adverts, *loop_->houseAds());
        } else {
            // Every report this service delivered in the run is in the stream, those queued
            // as it began included: it makes none of its own.
            loop_->ads().ReportOnlyWhenTold(true);
        }
        // A fresh seed for the run would replace the recorded one, so that is switched off before
        // the recorded seed is queued.
        engine::Random::SeedEachRun(false);
        if (rec_.start.runSeeded) engine::Random::SeedNextRun(rec_.start.runSeed);
        engine::World& world = loop_->world();
        // The first build is the run's: it begins from the recorded state. A later one means
        // the run's scene went in its last frame.
        world.beforeSceneBuild = [this](const std::string&) {
            if (begun_) {
                runLeft_ = true;
                return;
            }
            begun_ = true;
            requestsBefore_ = loop_->http().sentRequests().size();
            ApplyRunStart(rec_.start);
        };
        if (rec_.start.sideways) loop_->driver().SetSideways(true);
        // `begun_` is checked as well: a start that built no scene would never have applied the
        // recorded state, and everything after it would be compared with the wrong run.
        if (!RunHooks::startRun(world) || !begun_) {
            if (why) *why = "the recorded run cannot be started";
            return false;
        }
        loop_->driver().SettleAfterLoad();
        // Taken before the first frame too, so a recording without frames still has figures for
        // Outcome to compare.
        figures_ = CurrentFigures();
        return true;
    }

    // One call plays one recorded frame. Items left after the last frame are applied by the call
    // that then returns false.
    bool Step(const backend::Presentation* present) override {
        while (next_ < items_.size() && items_[next_].tag != Tag::Frame) Apply(items_[next_++]);
        if (next_ >= items_.size()) return false;
        const Item& frame = items_[next_++];
        // Comes after the items recorded ahead of the first frame and before the clock moves.
        if (frame_ == 0) ApplyFirstFrame(rec_.start);
        const float seconds = static_cast<float>(static_cast<double>(frame.micros) / 1e6);
        // The device clock moves by the same seconds as the frame and ahead of it, so code that
        // reads the clock during the frame sees the time it ends at.
        loop_->clock().Advance(device::TimeSpan::FromSeconds(seconds));
        loop_->driver().ReplayFrame(seconds, frame.touch, present);
        ++frame_;
        // When the run's scene is replaced during this frame, the figures stay those of the frame
        // before, so a later scene cannot overwrite the run's result.
        if (!runLeft_) figures_ = CurrentFigures();
        // Hashes are taken care of here, straight after their frame: once the next items are
        // applied, the state would no longer be the one that was hashed.
        while (next_ < items_.size() && items_[next_].tag == Tag::Hash) {
            const uint64_t now = physics::RunStateHash(loop_->world());
            ++hashesStored_;
            if (now == items_[next_].hash)
                ++hashesMatched_;
            else if (!firstDifferent_)
                firstDifferent_ = frame_;
            ++next_;
        }
        return true;
    }

    uint32_t frame() const override { return frame_; }
    uint32_t frames() const override { return rec_.end.frames; }
    float FrameSeconds(uint32_t i) const override {
        // Microseconds to seconds: 20000 gives 0.02. An index past the last frame gives 0.
        return i < frameMicros_.size() ? static_cast<float>(frameMicros_[i] / 1e6) : 0.f;
    }
    backend::FrameDriver& driver() override { return loop_->driver(); }
    // Also true before the first hash has been compared, as both counts are then 0.
    bool matching() const override { return hashesMatched_ == hashesStored_; }

    // A differing hash is reported first because it names the earliest frame known to differ. The
    // figures catch what the hashes can't: a change after the last one, or a recording that holds
    // none. Such a difference is put at the last frame played.
    Result Outcome() const {
        Result r;
        r.frames = frame_;
        r.score = figures_.score;
        r.stars = figures_.stars;
        r.gems = figures_.gems;
        r.hashesMatched = hashesMatched_;
        r.hashesStored = hashesStored_;
        const RunFigures& kept = rec_.end.figures;
        if (firstDifferent_) {
            r.outcome = Result::Outcome::Differs;
            r.firstDifferentFrame = firstDifferent_;
            r.why = "the run's state differs from the recording's at frame " +
                    std::to_string(firstDifferent_);
        } else if (figures_.score != kept.score || figures_.stars != kept.stars ||
                   figures_.gems != kept.gems) {
            r.outcome = Result::Outcome::Differs;
            r.firstDifferentFrame = frame_;
            r.why = "the run ends with score " + std::to_string(figures_.score) + ", stars " +
                    std::to_string(figures_.stars) + ", gems " + std::to_string(figures_.gems) +
                    "; the recording says " + std::to_string(kept.score) + ", " +
                    std::to_string(kept.stars) + ", " + std::to_string(kept.gems);
        } else {
            r.outcome = Result::Outcome::Matched;
        }
        return r;
    }

private:
    // Carries out what was recorded between two frames, so it is in place when the next frame
    // runs. Tags without a case are passed over.
    void Apply(const Item& item) {
        engine::World& world = loop_->world();
        backend::FrameDriver& driver = loop_->driver();
        switch (item.tag) {
            case Tag::Screen:
                engine::Screen::width = item.screen.width;
                engine::Screen::height = item.screen.height;
                engine::Screen::safeLeft = item.screen.safeLeft;
                engine::Screen::safeTop = item.screen.safeTop;
                engine::Screen::safeRight = item.screen.safeRight;
                engine::Screen::safeBottom = item.screen.safeBottom;
                engine::Screen::deviceWidth = item.screen.deviceWidth;
                engine::Screen::deviceHeight = item.screen.deviceHeight;
                break;
            case Tag::Text:
                switch (item.textKind) {
                    case 0:
                        input::TextInput::Type(item.text);
                        break;
                    case 1:
                        input::TextInput::Backspace();
                        break;
                    case 2:
                        input::TextInput::Enter();
                        break;
                    // Any kind other than 0, 1 and 2 counts as Escape.
                    default:
                        input::TextInput::Escape();
                        break;
                }
                break;
            case Tag::Event:
                switch (item.event) {
                    case Event::PauseKey:
                        backend::TogglePause(world);
                        break;
                    case Event::BackKey:
                        backend::PressBackKey(driver);
                        break;
                    case Event::FocusLost:
                    case Event::FocusGained: {
                        const bool focused = item.event == Event::FocusGained;
                        // Set before the world is told, so that components reading the flag while
                        // being notified find the new value.
                        engine::Application::isFocused = focused;
                        world.NotifyFocus(focused);
                        break;
                    }
                    case Event::Background:
                    case Event::Foreground:
                        world.NotifyPause(item.event == Event::Background);
                        break;
                    case Event::SidewaysOn:
                    case Event::SidewaysOff:
                        driver.SetSideways(item.event == Event::SidewaysOn);
                        break;
                }
                break;
            case Tag::Answer:
                GiveAnswer(item.answer);
                break;
            default:
                break;
        }
    }

    // A recorded answer goes to the scripted service, which hands it over at the frame's poll
    // as the live one did. An answer to a request this run has not sent is dropped: the run
    // differs already, and the hashes say so.
    void GiveAnswer(const ServiceAnswer& a) {
        switch (a.service) {
            case ServiceAnswer::Service::Http:
                // Recorded request numbers count from the start of the run, the loop's from its
                // own creation: with 2 requests sent before the run, recorded request 0 is the
                // loop's number 2.
                loop_->http().Reply(requestsBefore_ + a.request, a.ok, a.body, a.error);
                break;
            case ServiceAnswer::Service::Advert:
                // House adverts produce their own reports during the replay; passing on the
                // recorded ones as well would deliver them twice.
                if (rec_.start.adverts.service == AdvertsState::kOther)
                    loop_->ads().Report({a.advertKind, a.placement, a.advertResult});
                break;
            case ServiceAnswer::Service::Login: {
                // Stays empty when the login failed or was cancelled; the answer is still given,
                // so the waiting code hears of it.
                std::optional<social::AccessToken> token;
                if (a.ok) token = social::AccessToken{a.userId, a.permissions};
                loop_->social().AnswerLogin(social::LoginResult{a.cancelled, a.error}, token);
                break;
            }
            case ServiceAnswer::Service::Graph: {
                social::GraphResult result;
                result.error = a.error;
                result.fields.insert(a.fields.begin(), a.fields.end());
                result.rawResult = a.body;
                if (a.picture)
                    result.picture =
                        social::Picture{a.pictureWidth, a.pictureHeight, a.pictureBytes};
                loop_->social().AnswerGraph(a.path, result);
                break;
            }
        }
    }

    Recording rec_;
    // Taken before the loop exists, given back after it has gone.
    ProgramValues programValues_;
    InputValues inputValues_;
    Recorder::NotesOff notesOff_;
    std::unique_ptr<headless::Loop> loop_;
    std::vector<Item> items_;
    std::vector<uint32_t> frameMicros_;
    size_t next_ = 0;
    size_t requestsBefore_ = 0;  // HTTP requests the loop was sent before the run began
    uint32_t frame_ = 0;
    bool begun_ = false, runLeft_ = false;
    RunFigures figures_;
    // `firstDifferent_` counts frames from 1, because Step raises `frame_` before comparing, which
    // leaves 0 free to mean that no hash has differed.
    uint32_t hashesMatched_ = 0, hashesStored_ = 0, firstDifferent_ = 0;
};

// When Start fails, the run is destroyed on return and its destructor puts the program's values
// back, so a refused recording leaves no replay state behind.
std::unique_ptr<RecordedRun> OpenRun(std::span<const uint8_t> file, std::string* why) {
    Recording rec;
    if (!Unpack(file, &rec, why)) return nullptr;
    auto run = std::make_unique<RecordedRun>(std::move(rec));
    if (!run->Start(why)) return nullptr;
    return run;
}

}  // namespace

// Callers step this one themselves through Player; ReplayHeadless keeps the concrete type, as it
// needs Outcome.
std::unique_ptr<Player> Player::Open(std::span<const uint8_t> file, std::string* why) {
    return OpenRun(file, why);
}

// Plays to the end without presenting, even after a hash has differed, so the counts cover the
// whole recording. A file that can't be opened gives a result with just the reason filled in.
Result ReplayHeadless(std::span<const uint8_t> file) {
    std::string why;
    auto run = OpenRun(file, &why);
    if (!run) {
        Result bad;
        bad.why = why;
        return bad;
    }
    while (run->Step(nullptr)) {
    }
    return run->Outcome();
}

}  // namespace replay
