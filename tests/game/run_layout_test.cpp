// The run's interface on the 1080x1920 reference canvas: every element lies on the canvas, the
// elements placed side by side in one panel never overlap, the heads-up display keeps to its
// band, and no screen of a run draws text over text.
#include <algorithm>
#include <sstream>
#include <stdexcept>

#include "platform/render/draw_list.h"
#include "platform/render/texture_atlas.h"
#include "platform/ui/canvas.h"
#include "platform/ui/notice_overlay.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text_renderer.h"
#include "scenes/art/run_art.h"
#include "scenes/tuning/run_tuning.h"
#include "tests/game/run_fixture.h"

namespace {

// Judged by the anchors alone, which span the whole parent; offsets are not looked at.
bool FullScreen(const ui::RectTransform& rt) {
    return rt.anchorMin.x == 0 && rt.anchorMin.y == 0 && rt.anchorMax.x == 1 && rt.anchorMax.y == 1;
}

// Rectangles must intrude by more than half a unit on both axes. With `a` spanning x 0 to 100, a
// `b` starting at 99.6 only touches (100.1 is not below 100), while one starting at 99 overlaps.
bool Overlap(const ui::Rect& a, const ui::Rect& b) {
    constexpr float kTouch = 0.5f;  // edges may touch
    return a.x + kTouch < b.x + b.w && b.x + kTouch < a.x + a.w && a.y + kTouch < b.y + b.h &&
           b.y + kTouch < a.y + a.h;
}

std::string Describe(const engine::GameObject& o, const ui::Rect& r) {
    std::ostringstream s;
    s << o.name << " [" << r.x << "," << r.y << " " << r.w << "x" << r.h << "]";
    return s.str();
}

// Adds to `faults` rather than failing at once, so one run reports every misplaced element.
// Whether a child is active is not asked, so panels hidden at the start are checked too. A child
// without a RectTransform is passed over together with all below it.
void CheckChildren(const engine::GameObject& parent, std::vector<std::string>& faults) {
    std::vector<std::pair<const engine::GameObject*, ui::Rect>> placed;
    for (auto& ref : parent.children()) {
        const engine::GameObject* child = ref.get();
        if (!child) continue;
        auto* rt = child->GetComponent<ui::RectTransform>();
        if (!rt) continue;
        ui::Rect r = rt->CanvasRect();
        if (r.x < -0.5f || r.y < -0.5f || r.x + r.w > ui::Canvas::kReferenceWidth + 0.5f ||
            r.y + r.h > ui::Canvas::kReferenceHeight + 0.5f)
            faults.push_back("off the canvas: " + Describe(*child, r));
        // A full-screen child would overlap every neighbour, so it stays out of the comparison;
        // its own children are still checked by the recursion.
        if (!FullScreen(*rt)) placed.emplace_back(child, r);
        CheckChildren(*child, faults);
    }
    // The encounter layer holds the mini-boss's and the boss's bars and announcements in the
    // same places: only one kind of fight is ever on, so they are never shown together.
    if (parent.name == "HudLayer") return;
    // Only the direct children of HudLayer escape this comparison: the recursion has already
    // checked what lies inside each of them.
    for (size_t i = 0; i < placed.size(); ++i)
        for (size_t j = i + 1; j < placed.size(); ++j)
            if (Overlap(placed[i].second, placed[j].second))
                faults.push_back("in " + parent.name + ": " +
                                 Describe(*placed[i].first, placed[i].second) + " overlaps " +
                                 Describe(*placed[j].first, placed[j].second));
}

}  // namespace

TEST_F(RunSceneTest, InterfaceElementsStayOnTheCanvasAndApartFromTheirNeighbours) {
    Load();
    engine::GameObject* canvas = nullptr;
    for (auto* o : world.objects())
        if (o && o->name == "RunCanvas") canvas = o;
    ASSERT_NE(canvas, nullptr);
    std::vector<std::string> faults;
    // Starts one level down, so the canvas's direct children are not compared with one another,
    // only the elements within each.
    for (auto& ref : canvas->children())
        if (ref) CheckChildren(*ref, faults);
    for (const std::string& f : faults) ADD_FAILURE() << f;
}

TEST_F(RunSceneTest, HeadsUpDisplayAndEncounterBarsKeepToTheirBandAtTheTop) {
    Load();
    // The band is the top `kHudBand` units of the canvas, and with y running upwards `r.y` is an
    // element's lower edge.
    const float bandBottom = ui::Canvas::kReferenceHeight - run_tuning::kHudBand;
    // A lambda cannot name itself, so it is handed in as `self`. The written return type is needed
    // because the recursive call comes before one could be deduced.
    auto check = [&](auto& self, const engine::GameObject& o) -> void {
        if (auto* rt = o.GetComponent<ui::RectTransform>(); rt && !FullScreen(*rt)) {
            ui::Rect r = rt->CanvasRect();
            EXPECT_GE(r.y, bandBottom - 0.5f) << Describe(o, r) << " reaches below the band";
        }
        for (auto& ref : o.children())
            if (ref) self(self, *ref);
    };
    int roots = 0;
    for (auto* o : world.objects())
        if (o &&
            (o->name == "HUD" || o->name == "MiniBossHealthBar" || o->name == "BossHealthBar")) {
            check(check, *o);
            ++roots;
        }
    // Without this count a renamed or missing bar would go unchecked and the test would still
    // pass.
    EXPECT_EQ(roots, 3);
}

// ---- text as the screen shows it ----------------------------------------------------------------
// Every screen of a run, laid out at a phone's and a tablet's size: no text is drawn over another
// and none peeks out from under a card drawn over it. Texts are measured by their ink (the
// glyphs the text renderer puts down), so wrapping and shrinking at small sizes count.

namespace {

// Serves both for a text's glyph bounds and for a card's box. (x0, y0) is the top left corner, and
// a higher `order` is drawn later, on top.
struct Ink {
    std::string name;
    float x0, y0, x1, y1;  // screen pixels, y down
    size_t order;          // draw order
};

// As Overlap, but in screen pixels with one pixel of grace, whatever the screen's size.
bool Meets(const Ink& a, const Ink& b) {
    constexpr float kTouch = 1;
    return a.x0 + kTouch < b.x1 && b.x0 + kTouch < a.x1 && a.y0 + kTouch < b.y1 &&
           b.y0 + kTouch < a.y1;
}

// No grace here: a text that sticks out by a fraction of a pixel is not covered.
bool Inside(const Ink& inner, const Ink& outer) {
    return inner.x0 >= outer.x0 && inner.x1 <= outer.x1 && inner.y0 >= outer.y0 &&
           inner.y1 <= outer.y1;
}

// Walk collects the texts and cards of a tree, then Faults compares them all. `order_` runs on
// from one Walk to the next, so a tree walked later counts as drawn over the earlier ones. The
// scale is fixed at construction, so each screen size needs its own instance.
class ScreenInk {
public:
    ScreenInk(ui::TextRenderer& text, int w, int h) : text_(text), h_(h) {
        s_ = ui::Canvas::ScaleForScreen(w, h);
    }

    // Visits a parent before its children and the children in order, which is taken as the draw
    // order. An inactive object ends the walk for its whole subtree.
    void Walk(const engine::GameObject& o) {
        if (!o.activeSelf()) return;
        if (auto* rt = o.GetComponent<ui::RectTransform>()) {
            // Picture and text of one object share this box and its order, so a card never counts
            // as lying over its own text.
            const Ink box = Box(o.name, rt->CanvasRect());
            if (auto* img = o.GetComponent<ui::Image>(); img && img->enabled && IsCard(*img))
                cards_.push_back(box);
            if (auto* t = o.GetComponent<ui::Text>();
                t && t->enabled && !t->text.empty() && t->color.a > 0.01f)
                Measure(*t, box);
        }
        for (const engine::ObjectRef& child : o.children())
            if (child) Walk(*child);
    }

    // A text wholly under a later card is not seen and so is no fault; one partly under it is.
    // Texts left visible are then compared in pairs, each pair once.
    std::vector<std::string> Faults() const {
        std::vector<std::string> faults;
        auto hidden = [&](const Ink& t) {
            // One card must cover the text alone; two cards hiding half each do not add up.
            for (const Ink& c : cards_)
                if (c.order > t.order && Inside(t, c)) return true;
            return false;
        };
        for (size_t i = 0; i < texts_.size(); ++i) {
            const Ink& a = texts_[i];
            if (hidden(a)) continue;
            for (const Ink& c : cards_)
                if (c.order > a.order && Meets(a, c))
                    faults.push_back(a.name + " is partly under the card " + c.name);
            for (size_t j = i + 1; j < texts_.size(); ++j)
                if (!hidden(texts_[j]) && Meets(a, texts_[j]))
                    faults.push_back(a.name + " \"" + Describe(a) + "\" overlaps " +
                                     texts_[j].name + " \"" + Describe(texts_[j]) + "\"");
        }
        return faults;
    }

private:
    // Only these four sprites, nearly opaque, can hide a text. Any other picture is ignored, so
    // texts beneath it still count as visible.
    static bool IsCard(const ui::Image& img) {
        const std::string& s = img.sprite;
        return img.color.a > 0.9f && (s == run_art::kCard || s == run_art::kTallCard ||
                                      s == run_art::kBanner || s == run_art::kNotice);
    }
    static std::string Describe(const Ink& i) {
        std::ostringstream s;
        s << static_cast<int>(i.x0) << "," << static_cast<int>(i.y0) << "-"
          << static_cast<int>(i.x1) << "," << static_cast<int>(i.y1);
        return s.str();
    }
    // Turns canvas units with y up into pixels with y down. At scale 0.5 on a screen 960 high, a
    // rect with y 1800 and height 100 gets its top at 960 - 950 = 10 and its bottom at 960 - 900 =
    // 60. Each call uses up one place in the draw order.
    Ink Box(const std::string& name, const ui::Rect& r) {
        const float hf = static_cast<float>(h_);
        return {name, r.x * s_, hf - (r.y + r.h) * s_, (r.x + r.w) * s_, hf - r.y * s_, order_++};
    }
    // Lays the text out through the real renderer into a scratch list and takes the bounds of its
    // vertices, so the result may be smaller than the box or spill out of it.
    void Measure(const ui::Text& t, const Ink& box) {
        ui::TextStyle style;
        style.pixelSize = t.fontSize * s_;
        style.align = t.alignment;
        style.bold = t.bold;
        style.shadow = t.shadow;
        scratch_.Clear();
        text_.Draw(scratch_, t.text, box.x0, box.y0, box.x1, box.y1, style);
        // A text that puts down no glyphs would otherwise keep the inverted bounds it starts with
        // below.
        if (scratch_.vertices.empty()) return;
        Ink ink{box.name + "(" + t.text + ")", 1e9f, 1e9f, -1e9f, -1e9f, box.order};
        for (const render::DrawVertex& v : scratch_.vertices) {
            ink.x0 = std::min(ink.x0, v.x), ink.y0 = std::min(ink.y0, v.y);
            ink.x1 = std::max(ink.x1, v.x), ink.y1 = std::max(ink.y1, v.y);
        }
        texts_.push_back(ink);
    }

    ui::TextRenderer& text_;
    int h_;
    float s_;
    size_t order_ = 0;
    std::vector<Ink> texts_, cards_;
    render::DrawList scratch_;
};

// Depth first, the first match wins. Inactive objects are found too, which Show relies on to
// switch them on.
engine::GameObject* FindNamed(engine::GameObject& root, const std::string& name) {
    if (root.name == name) return &root;
    for (const engine::ObjectRef& child : root.children())
        if (child)
            if (engine::GameObject* o = FindNamed(*child, name)) return o;
    return nullptr;
}

class RunScreenTest : public RunSceneTest {
protected:
    void SetUp() override {
        // The base fixture goes first, as it sets up the world and the stores; the skip below
        // leaves SetUp at once and the test body does not run.
        RunSceneTest::SetUp();
        fonts = ui::FindDejaVuSans();
        if (fonts.regular.empty()) GTEST_SKIP() << "DejaVu Sans is not installed";
        ASSERT_TRUE(text.Load(fonts));
    }
    engine::GameObject& Canvas() {
        for (auto* o : world.objects())
            if (o && o->name == "RunCanvas") return *o;
        // A function returning a reference cannot use ASSERT, so a missing canvas is thrown and
        // fails the test.
        throw std::runtime_error("no RunCanvas");
    }
    // Switches on the named object alone: under an inactive parent it would still be left out by
    // Walk. The ASSERT leaves only this helper, not the test that called it.
    void Show(const std::string& name) {
        engine::GameObject* o = FindNamed(Canvas(), name);
        ASSERT_NE(o, nullptr) << name;
        o->SetActive(true);
    }
    // Checks the screen as it stands at every screen size.
    void ExpectNoTextOverText(const std::string& screen) {
        Wait(0.5f);  // pop-in animations are over
        // Two sizes of 9:16, a tablet's 3:4 and a tall 9:20. No frame runs between them, so the
        // same moment is measured at each.
        const std::pair<int, int> sizes[] = {{540, 960}, {1080, 1920}, {1536, 2048}, {1080, 2400}};
        for (auto [w, h] : sizes) {
            ScreenInk ink(text, w, h);
            ink.Walk(Canvas());
            for (auto* c : world.OfClass<ui::NoticeOverlay>())  // drawn over everything
                if (c) ink.Walk(c->gameObject());
            for (const std::string& f : ink.Faults())
                ADD_FAILURE() << screen << " at " << w << "x" << h << ": " << f;
        }
    }

    ui::FontFiles fonts;
    // Declared before `text`, which is built from it: members are constructed in this order and
    // destroyed in reverse.
    render::TextureAtlas atlas{1024};
    ui::TextRenderer text{atlas};
};

}  // namespace

TEST_F(RunScreenTest, RunStartShowsTheMissionBesideTheDisplayAndTheHint) {
    MissionManager::currentMission = 24;  // the longest challenge texts
    Load();
    ExpectNoTextOverText("run start, mission 25");
    // The mission is static and outlives the scene, so it is changed between the unload and the
    // next Load for the new scene to start with it.
    world.UnloadScene();
    MissionManager::currentMission = 17;
    Load();
    ExpectNoTextOverText("run start, mission 18");
}

TEST_F(RunScreenTest, FightDisplaysAndPopupsKeepApart) {
    Load();
    Wait(5.5f);  // the mission panel of the first seconds is gone before any fight
    GameManager::score = 10;
    for (const char* name : {"MiniBossHealthBar", "MiniBossFightText", "HPop", "ChallengeFinished"})
        Show(name);
    ExpectNoTextOverText("mini-boss fight");
    // Both fights use the same places on the screen, so the mini-boss's parts must go before the
    // boss's are shown.
    for (const char* name : {"MiniBossHealthBar", "MiniBossFightText"})
        FindNamed(Canvas(), name)->SetActive(false);
    for (const char* name : {"BossHealthBar", "BossFightText"}) Show(name);
    ExpectNoTextOverText("boss fight");
}

TEST_F(RunScreenTest, GameOverWithTheContinueOfferHidesTheFightAndStacksItsParts) {
    store.SetInt("gameplayed", 5);
    // A stored best of 3 makes the later score of 1234 a new record, which brings up GHText.
    store.SetInt("HighScore", 3);
    MissionManager::currentMission = 24;
    Load();
    Frames();
    // Dying in a mini-boss fight, with a new best score, the notice of too few gems up.
    for (const char* name : {"MiniBossHealthBar", "MiniBossFightText", "HPop"}) Show(name);
    GameManager::score = 1234;
    GameManager::PlayerHealth = 0;
    Frames(2);
    Wait(3);  // the game-over panel follows 0.1 s of slow motion later
    ASSERT_TRUE(Shown(gm().GameOverPanel));
    ASSERT_TRUE(Shown(gm().ContinuePanel));
    ASSERT_TRUE(Shown(gm().GHText));
    ASSERT_TRUE(Shown(missions().overMission));
    // The fight's parts were switched on by hand above; Walk skips whatever sits under an inactive
    // layer, so they cannot clash with the panel.
    EXPECT_FALSE(Shown(gm().PlayLayer));
    // The test stores no gems, so asking to continue with them must bring up the notice.
    gm().ReSpawnWithGems();
    ASSERT_TRUE(Shown(gm().NoGems));
    ExpectNoTextOverText("game over with the continue offer");
}

TEST_F(RunScreenTest, AStoreNoticeAtGameOverKeepsClearOfItsTexts) {
    store.SetInt("gameplayed", 5);
    store.SetInt("HighScore", 3);
    MissionManager::currentMission = 24;
    Load();
    Frames();
    GameManager::score = 1234;
    GameManager::PlayerHealth = 0;
    Frames(2);
    // Notices are walked after the canvas, so a game-over text partly behind the notice's card is
    // a fault.
    ui::ShowNotice(world, "Progress could not be saved. It is kept and saving is retried.");
    Wait(3);
    ASSERT_TRUE(Shown(gm().GameOverPanel));
    ASSERT_TRUE(Shown(gm().ContinuePanel));
    ASSERT_TRUE(Shown(gm().GHText));
    ExpectNoTextOverText("game over with the continue offer and a notice");
}

TEST_F(RunScreenTest, GameOverAfterTheContinueAndThePausePanel) {
    Load();
    Frames();
    // Set before the death, so that the game-over panel comes up without the continue offer, as
    // asserted below.
    gm().End = true;
    GameManager::score = 77;
    GameManager::PlayerHealth = 0;
    Frames(2);
    Wait(3);
    ASSERT_TRUE(Shown(gm().GameOverPanel));
    ASSERT_FALSE(Shown(gm().ContinuePanel));
    ExpectNoTextOverText("game over");

    // Paused in the first seconds: over the mission panel and the hint.
    world.UnloadScene();
    // The score is static and survives the unload. Load puts back only the health, so the score is
    // reset by hand.
    GameManager::score = 0;
    Load();
    Frames();
    ASSERT_TRUE(Shown(gm().Tutorial));
    ASSERT_TRUE(Shown(missions().missionContent));
    PauseMenu::instance->Pause();
    ExpectNoTextOverText("paused");
}

TEST_F(RunScreenTest, MissionFinishedStaysClearOfTheChallengePopupAndCoversTheRunStart) {
    // The last challenge completes while the run's first seconds still show the mission's
    // card and the hint; the pause that follows holds the challenge popup on screen.
    store.SetString("M1C_CHALLENGE1", "COMPLETED");
    store.SetString("M1C_CHALLENGE2", "COMPLETED");
    MissionManager::currentMission = 0;
    Load();
    Frames();
    // With two challenges already marked as completed, this boss kill completes the one left. It
    // comes one frame after Load, while the start card and the hint are still up.
    GameManager::bosseskilled = 1;
    Frames(3);
    // All four must be up together, or the text check below would pass without testing the crowded
    // screen.
    ASSERT_TRUE(Shown(missions().missionFinishedUI));
    ASSERT_TRUE(Shown(missions().challengeFinished));
    ASSERT_TRUE(Shown(missions().missionContent));
    ASSERT_TRUE(Shown(gm().Tutorial));
    ExpectNoTextOverText("mission finished");
}
