/*
 * Runs an advert as UI objects in the current world, timed by the unscaled clock. Show sets the
 * state and builds the overlay, Poll then moves the clip, countdown and bar on each call, and the
 * buttons call AskToClose, KeepWatching or Close. An advert that started ends through Finish,
 * whether by time, by the player or by a scene change. The clock is the pair shownAt_ and heldAt_,
 * which the warning stops and KeepWatching corrects. Reports made on the way wait in the base
 * queue until the end of Poll.
 */
#include "platform/ads/house_ads.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <utility>

#include "platform/engine/game_object.h"
#include "platform/engine/time.h"
#include "platform/engine/world.h"
#include "platform/ui/back_control.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/widgets.h"

namespace ads {

namespace {

// A static inside the function is built on first use, so registering does not depend on the order
// in which source files initialise their globals.
std::function<std::unique_ptr<HouseAdFilm>()>& FilmMaker() {
    static std::function<std::unique_ptr<HouseAdFilm>()> maker;
    return maker;
}

std::vector<std::string>& WithoutReward() {
    static std::vector<std::string> placements;
    return placements;
}

// The RectTransform is added here because AddImage and AddText use it without a null check.
engine::GameObject& UiChild(engine::World& w, const char* name, engine::GameObject& parent) {
    engine::GameObject& o = w.CreateObject(name, "Untagged", &parent);
    o.AddComponent<ui::RectTransform>();
    return o;
}

ui::Image& AddImage(engine::World& w, const char* name, engine::GameObject& parent,
                    engine::Vec2 anchor, engine::Vec2 pos, engine::Vec2 size, engine::Color color) {
    engine::GameObject& o = UiChild(w, name, parent);
    o.GetComponent<ui::RectTransform>()->Place(anchor, pos, size);
    auto& img = o.AddComponent<ui::Image>();
    img.color = color;
    return img;
}

ui::Text& AddText(engine::World& w, const char* name, engine::GameObject& parent,
                  engine::Vec2 anchor, engine::Vec2 pos, engine::Vec2 size, float fontSize,
                  std::string text) {
    engine::GameObject& o = UiChild(w, name, parent);
    o.GetComponent<ui::RectTransform>()->Place(anchor, pos, size);
    auto& t = o.AddComponent<ui::Text>();
    t.text = std::move(text);
    t.fontSize = fontSize;
    return t;
}

ui::Button& AddButton(engine::World& w, const char* name, engine::GameObject& parent,
                      engine::Vec2 pos, engine::Vec2 size, engine::Color color, const char* label,
                      engine::Color labelColor, std::function<void()> action) {
    ui::Image& img = AddImage(w, name, parent, {0.5f, 0.5f}, pos, size, color);
    // The image is what takes the touch for the button on the same object.
    img.raycastTarget = true;
    auto& b = img.gameObject().AddComponent<ui::Button>();
    b.AddListener(std::move(action));
    ui::Text& t = AddText(w, "Label", img.gameObject(), {0.5f, 0.5f}, {0, 0}, size, 44, label);
    t.bold = true;
    t.color = labelColor;
    return b;
}

// Gives null both when the object is gone and when it lacks the component, so callers need one
// check.
template <class T>
T* Get(const engine::ObjectRef& ref) {
    engine::GameObject* o = ref.get();
    return o ? o->GetComponent<T>() : nullptr;
}

}  // namespace

void SetHouseAdFilmMaker(std::function<std::unique_ptr<HouseAdFilm>()> maker) {
    FilmMaker() = std::move(maker);
}

std::unique_ptr<HouseAdFilm> MakeHouseAdFilm() {
    // Calling an empty std::function throws, so the maker is tested first; null leads to the still
    // card.
    return FilmMaker() ? FilmMaker()() : nullptr;
}

void SetHouseAdPlacementsWithoutReward(std::vector<std::string> placements) {
    WithoutReward() = std::move(placements);
}

bool HouseAdGrantsReward(const std::string& placement) {
    const auto& none = WithoutReward();
    // A placement that was not listed counts as granting a reward, so with no list set they all
    // do.
    return std::find(none.begin(), none.end(), placement) == none.end();
}

HouseAds::HouseAds(HouseAdOptions options) : options_(std::move(options)) {}

void HouseAds::Initialize(const std::string&, bool) {
    // Repeated calls are harmless, and tell listeners of a new scene what is ready.
    initialized_ = true;
    for (auto& p : options_.placements) known_.insert(p);
    // The loop below reports the whole known set, so names still waiting here would otherwise be
    // reported a second time at the next Poll.
    newlyKnown_.clear();
    for (auto& p : known_) ReportReady(p);
}

// IsReady is const and cannot queue a report, so a new name is parked in the mutable list for
// Poll. Names asked about before Initialize are not remembered.
void HouseAds::Learn(const std::string& placement) const {
    if (initialized_ && known_.insert(placement).second) newlyKnown_.push_back(placement);
}

HouseAds::State HouseAds::state() const {
    return {initialized_, std::vector<std::string>(known_.begin(), known_.end()), newlyKnown_,
            adNumber_};
}

// Queues no reports itself: names restored in newlyKnown_ are reported by the next Poll.
void HouseAds::Restore(const State& state) {
    initialized_ = state.initialized;
    known_ = {state.known.begin(), state.known.end()};
    newlyKnown_ = state.newlyKnown;
    adNumber_ = state.adNumber;
}

bool HouseAds::IsReady(const std::string& placement) const {
    Learn(placement);
    return initialized_ && !showing_;
}

void HouseAds::Show(const std::string& placement) {
    // Inserting the name first means Learn, called inside IsReady, finds it known and queues no
    // ready report for it.
    if (initialized_) known_.insert(placement);
    if (!IsReady(placement) || !engine::World::current) {
        // A refused show still gets a Finished report, so a caller waiting for the outcome is not
        // left hanging. An advert already on screen runs on, since its state is untouched.
        ReportError(showing_ ? "an advert is already showing" : "adverts are not ready");
        ReportFinished(placement, ShowResult::Failed);
        return;
    }
    placement_ = placement;
    rewarded_ = HouseAdGrantsReward(placement);
    // The state must be set before BuildOverlay, whose ShowSeconds call reads rewarded_ and
    // lastSecondsShown_. The -1 differs from any real count, so the first countdown text gets
    // written.
    showing_ = true;
    shownAt_ = engine::Time::unscaledTime;
    heldAt_ = -1;
    lastSecondsShown_ = -1;
    BuildOverlay();
    ReportStarted(placement);
}

void HouseAds::BuildOverlay() {
    engine::World& w = *engine::World::current;
    // The number goes up even when there is no film, and it is part of State, so a restored run
    // continues the same sequence of adverts.
    const int number = adNumber_++;
    film_ = MakeHouseAdFilm();

    engine::GameObject& root = w.CreateObject("HouseAdvert", "Advert");
    root.AddComponent<ui::Canvas>().sortingOrder = options_.canvasSortingOrder;
    root.AddComponent<ui::RectTransform>().Stretch();

    engine::GameObject& panel = UiChild(w, "Panel", root);
    panel.GetComponent<ui::RectTransform>()->Stretch();
    auto& shade = panel.AddComponent<ui::Image>();
    shade.color = {0.01f, 0.02f, 0.05f, 1};
    shade.raycastTarget = true;  // the game below gets no touches

    AddText(w, "Badge", panel, {0, 1}, {190, -110}, {300, 70}, 34, "ADVERT").color = {0.6f, 0.68f,
                                                                                      0.85f, 1};

    // The clip plays on a stage of its own; the film keeps its objects inside it.
    ui::Image& stage =
        AddImage(w, "Stage", panel, {0.5f, 0.5f}, {0, 230}, {960, 960}, {0.03f, 0.05f, 0.13f, 1});
    // Build runs before title() and line() are asked for, so a film can choose its words by the
    // number.
    if (film_) film_->Build(w, stage.gameObject(), number);

    std::string title = film_ ? film_->title() : "SPACE SHOOTER";
    std::string line = film_ ? film_->line() : "Thanks for watching: your reward is on its way.";
    AddText(w, "Title", panel, {0.5f, 0.5f}, {0, -350}, {980, 110}, 66, title).bold = true;
    AddText(w, "Line", panel, {0.5f, 0.5f}, {0, -470}, {940, 130}, 42, line).color = {0.82f, 0.86f,
                                                                                      0.95f, 1};

    ui::Text& count =
        AddText(w, "Countdown", panel, {0.5f, 0}, {0, 330}, {900, 80}, 50, std::string());
    count.bold = true;
    countdown_ = count.object();
    AddImage(w, "ProgressBack", panel, {0.5f, 0}, {0, 250}, {800, 26}, {0.16f, 0.2f, 0.32f, 1});
    ui::Image& bar =
        AddImage(w, "Progress", panel, {0.5f, 0}, {0, 250}, {800, 26}, {1, 0.8f, 0.25f, 1});
    bar.fillMethod = ui::FillMethod::Horizontal;
    bar.fillAmount = 0;
    progress_ = bar.object();

    ui::Image& close =
        AddImage(w, "Close", panel, {1, 1}, {-110, -110}, {130, 130}, {0.85f, 0.85f, 0.9f, 1});
    close.raycastTarget = true;
    // The button actions hold a plain pointer to this service, which must therefore live as long
    // as the overlay does.
    close.gameObject().AddComponent<ui::Button>().AddListener([this] { AskToClose(); });
    // The back key presses the close control as a finger would: it asks first.
    close.gameObject().AddComponent<ui::BackControl>();
    AddText(w, "X", close.gameObject(), {0.5f, 0.5f}, {0, 0}, {130, 130}, 70, "X").color = {
        0.05f, 0.05f, 0.1f, 1};

    // The warning before a reward is given up: a modal card over the advert.
    engine::GameObject& warning = w.CreateObject("CloseWarning", "AdvertWarning", &root);
    warning.AddComponent<ui::RectTransform>();
    warning.GetComponent<ui::RectTransform>()->Stretch();
    auto& dim = warning.AddComponent<ui::Image>();
    dim.color = {0, 0, 0, 0.6f};
    // Touches stop at the dimmed layer, so the close control underneath cannot be pressed while
    // the question is open.
    dim.raycastTarget = true;
    ui::Image& card =
        AddImage(w, "Card", warning, {0.5f, 0.5f}, {0, 0}, {900, 640}, {0.1f, 0.14f, 0.28f, 1});
    AddText(w, "Question", card.gameObject(), {0.5f, 1}, {0, -120}, {820, 100}, 60,
            "Close the advert?")
        .bold = true;
    AddText(w, "Warning", card.gameObject(), {0.5f, 1}, {0, -240}, {820, 100}, 44,
            "Closing now gives no reward.")
        .color = {1, 0.75f, 0.55f, 1};
    // A stray back key keeps the reward: under the question it means "keep watching".
    AddButton(w, "KeepWatching", card.gameObject(), {0, -80}, {700, 130}, {1, 0.8f, 0.25f, 1},
              "KEEP WATCHING", {0.08f, 0.06f, 0.02f, 1}, [this] { KeepWatching(); })
        .gameObject()
        .AddComponent<ui::BackControl>();
    AddButton(w, "CloseAnyway", card.gameObject(), {0, -240}, {700, 110}, {0.22f, 0.26f, 0.4f, 1},
              "CLOSE ANYWAY", {0.9f, 0.92f, 1, 1}, [this] { Close(); });
    warning.SetActive(false);
    warning_ = warning.ref();

    overlay_ = root.ref();
    // Fills in the countdown and places the clip at its start, so the overlay is complete before
    // the next Poll.
    ShowSeconds(0);
}

// Shown at 10 and held at 12, this stays at 2 however long the question is open. Resuming at 20
// moves shownAt_ to 18, so at 21 it gives 3.
double HouseAds::Shown() const {
    return (heldAt_ >= 0 ? heldAt_ : engine::Time::unscaledTime) - shownAt_;
}

void HouseAds::AskToClose() {
    if (!showing_) return;
    // The small margin absorbs rounding in the clock difference and matches the one in Poll, so
    // both agree on when an advert is fully watched.
    bool watched = Shown() + 1e-6 >= options_.seconds;
    if (watched || !rewarded_) {  // nothing to lose by closing
        Close();
        return;
    }
    auto* o = warning_.get();
    // Without a warning to answer, the advert must not be held, as nothing on screen could release
    // it.
    if (!o) return;
    o->SetActive(true);
    // A second press while held keeps the first moment, so time spent on the question is not
    // counted as watched.
    if (heldAt_ < 0) heldAt_ = engine::Time::unscaledTime;
}

void HouseAds::KeepWatching() {
    if (auto* o = warning_.get()) o->SetActive(false);
    // Moves the start on by the length of the pause, so the clip and countdown resume where they
    // stopped. When nothing is held this changes nothing.
    if (heldAt_ >= 0) shownAt_ += engine::Time::unscaledTime - heldAt_;
    heldAt_ = -1;
}

void HouseAds::ShowSeconds(double shown) {
    double left = options_.seconds - shown;
    if (film_) film_->Play(shown);
    if (auto* bar = Get<ui::Image>(progress_))
        bar->fillAmount = static_cast<float>(std::clamp(shown / options_.seconds, 0.0, 1.0));
    // Rounds up, so 4.2 s left reads 5. The margin keeps a value a hair above 3 from reading 4.
    int secs = static_cast<int>(std::ceil(left - 1e-6));
    // The text is rebuilt when the whole second changes, not on each call.
    if (secs != lastSecondsShown_) {
        lastSecondsShown_ = secs;
        if (auto* t = Get<ui::Text>(countdown_))
            t->text = (rewarded_ ? "Reward in " : "Ends in ") + std::to_string(secs) + " s";
    }
}

void HouseAds::Close() {
    if (!showing_) return;
    // While the warning is open the held time counts: held at 2 s of 5, closing gives Skipped even
    // a minute later.
    bool watched = Shown() + 1e-6 >= options_.seconds;
    Finish(watched ? ShowResult::Finished : ShowResult::Skipped);
}

void HouseAds::Finish(ShowResult result) {
    // Cleared first, so a repeated Close returns early and one advert yields one Finished report
    // from here.
    showing_ = false;
    heldAt_ = -1;
    if (overlay_) engine::Destroy(overlay_);
    overlay_ = {};
    countdown_ = {};
    progress_ = {};
    warning_ = {};
    film_.reset();
    // Finished is queued before Ready, so listeners hear the outcome first. By then IsReady
    // answers true again, and a handler may show the next advert.
    ReportFinished(placement_, result);
    ReportReady(placement_);  // the next advert is loaded at once
}

void HouseAds::Poll() {
    // The list is emptied as it is taken; the reports queued here go out in this same call.
    for (auto& p : std::exchange(newlyKnown_, {})) ReportReady(p);
    if (showing_) {
        // This test comes before the time check, so an advert whose overlay is gone counts as
        // Skipped even if its time has run out.
        if (!overlay_) {
            Finish(ShowResult::Skipped);  // the scene changed under it
        } else if (heldAt_ < 0) {
            double shown = Shown();
            if (options_.seconds - shown <= 1e-6)
                Finish(ShowResult::Finished);
            else
                ShowSeconds(shown);
        }
    }
    // Delivery comes last, so an advert that ended above is reported in the same frame and
    // handlers see settled state.
    Service::Poll();
}

}  // namespace ads
