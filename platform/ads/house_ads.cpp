#include "platform/ads/house_ads.h"

#include <cmath>
#include <string>
#include <utility>

#include "platform/engine/game_object.h"
#include "platform/engine/time.h"
#include "platform/engine/world.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/widgets.h"

namespace ads {

namespace {

// Made-up adverts for the game's own ships, shown in turn.
struct HouseAdCopy {
    const char* title;
    const char* line;
};
constexpr HouseAdCopy kCopies[] = {
    {"NEW: THE COMET LANCER", "Twin plasma cannons. Unlock it in the hangar!"},
    {"UPGRADE YOUR SHIELDS", "Tougher hulls survive the boss. Visit the hangar."},
    {"STAR HUNTER PACK", "Collect stars faster and fly the fastest ship in the fleet."},
};

engine::GameObject& UiChild(engine::World& w, const char* name, engine::GameObject& parent) {
    engine::GameObject& o = w.CreateObject(name, "Untagged", &parent);
    o.AddComponent<ui::RectTransform>();
    return o;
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

}  // namespace

HouseAds::HouseAds(HouseAdOptions options) : options_(std::move(options)) {}

void HouseAds::Initialize(const std::string&, bool) {
    // Repeated calls are harmless, and tell listeners of a new scene what is ready.
    initialized_ = true;
    for (auto& p : options_.placements) known_.insert(p);
    newlyKnown_.clear();
    for (auto& p : known_) ReportReady(p);
}

void HouseAds::Learn(const std::string& placement) const {
    if (initialized_ && known_.insert(placement).second) newlyKnown_.push_back(placement);
}

bool HouseAds::IsReady(const std::string& placement) const {
    Learn(placement);
    return initialized_ && !showing_;
}

void HouseAds::Show(const std::string& placement) {
    if (initialized_) known_.insert(placement);
    if (!IsReady(placement) || !engine::World::current) {
        ReportError(showing_ ? "an advert is already showing" : "adverts are not ready");
        ReportFinished(placement, ShowResult::Failed);
        return;
    }
    placement_ = placement;
    showing_ = true;
    shownAt_ = engine::Time::unscaledTime;
    lastSecondsShown_ = -1;
    BuildOverlay();
    ReportStarted(placement);
}

void HouseAds::BuildOverlay() {
    engine::World& w = *engine::World::current;
    const HouseAdCopy& copy = kCopies[adNumber_++ % std::size(kCopies)];

    engine::GameObject& root = w.CreateObject("HouseAdvert");
    root.AddComponent<ui::Canvas>().sortingOrder = options_.canvasSortingOrder;
    root.AddComponent<ui::RectTransform>().Stretch();

    engine::GameObject& panel = UiChild(w, "Panel", root);
    panel.GetComponent<ui::RectTransform>()->Stretch();
    auto& shade = panel.AddComponent<ui::Image>();
    shade.color = {0.02f, 0.03f, 0.08f, 0.96f};
    shade.raycastTarget = true;  // the game below gets no touches

    engine::GameObject& card = UiChild(w, "Card", panel);
    card.GetComponent<ui::RectTransform>()->Place({0.5f, 0.5f}, {0, 80}, {900, 1100});
    card.AddComponent<ui::Image>().color = {0.10f, 0.16f, 0.32f, 1};

    AddText(w, "Title", card, {0.5f, 1}, {0, -140}, {860, 120}, 64, copy.title).bold = true;
    AddText(w, "Line", card, {0.5f, 0.5f}, {0, 40}, {820, 240}, 44, copy.line);
    AddText(w, "Badge", card, {0.5f, 0}, {0, 120}, {820, 80}, 36, "HOUSE ADVERT").color = {
        0.6f, 0.7f, 0.9f, 1};

    ui::Text& count =
        AddText(w, "Countdown", panel, {0.5f, 0}, {0, 260}, {800, 90}, 48, std::string());
    countdown_ = count.object();

    engine::GameObject& close = UiChild(w, "Close", panel);
    close.GetComponent<ui::RectTransform>()->Place({1, 1}, {-110, -110}, {140, 140});
    close.AddComponent<ui::Image>().color = {0.85f, 0.85f, 0.9f, 1};
    close.AddComponent<ui::Button>().AddListener([this] { Close(); });
    AddText(w, "X", close, {0.5f, 0.5f}, {0, 0}, {140, 140}, 72, "X").color = {0.05f, 0.05f, 0.1f,
                                                                               1};
    overlay_ = root.ref();
}

void HouseAds::Close() {
    if (!showing_) return;
    bool watched = engine::Time::unscaledTime - shownAt_ + 1e-6 >= options_.seconds;
    Finish(watched ? ShowResult::Finished : ShowResult::Skipped);
}

void HouseAds::Finish(ShowResult result) {
    showing_ = false;
    if (overlay_) engine::Destroy(overlay_);
    overlay_ = {};
    countdown_ = {};
    ReportFinished(placement_, result);
    ReportReady(placement_);  // the next advert is loaded at once
}

void HouseAds::Poll() {
    for (auto& p : std::exchange(newlyKnown_, {})) ReportReady(p);
    if (showing_) {
        if (!overlay_) {
            Finish(ShowResult::Skipped);  // the scene changed under it
        } else {
            double left = options_.seconds - (engine::Time::unscaledTime - shownAt_);
            if (left <= 1e-6) {
                Finish(ShowResult::Finished);
            } else if (int secs = static_cast<int>(std::ceil(left)); secs != lastSecondsShown_) {
                lastSecondsShown_ = secs;
                if (auto* o = countdown_.get())
                    if (auto* t = o->GetComponent<ui::Text>())
                        t->text = "Reward in " + std::to_string(secs) + " s";
            }
        }
    }
    Service::Poll();
}

}  // namespace ads
