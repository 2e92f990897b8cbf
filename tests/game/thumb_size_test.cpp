// Every screen of the game as a finger meets it, on the phones, the tablet and the desktop
// window the game is played on: each control at least 44 x 44 CSS pixels (the on-screen
// keyboard's keys 32 x 44, like a phone's own), each text at least 12 CSS pixels high as it is
// drawn (after a long word shrank it), and 8 CSS pixels between neighbouring controls (4 between
// keys). Only what a finger can reach counts: controls under an open panel's shade are not
// neighbours of the panel's.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "core/game_manager.h"
#include "frontend/ui_controller.h"
#include "online/facebook_script.h"
#include "platform/backend/headless/headless_loop.h"
#include "platform/engine/game_object.h"
#include "platform/engine/time.h"
#include "platform/render/texture_atlas.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text_renderer.h"
#include "platform/ui/widgets.h"
#include "scenes/scenes.h"

namespace {

struct Profile {
    const char* name;
    int cssW, cssH;
    float ratio;  // device pixels per CSS pixel
};

constexpr Profile kProfiles[] = {{"360x640 phone", 360, 640, 3},
                                 {"412x915 phone", 412, 915, 2.625f},
                                 {"768x1024 tablet", 768, 1024, 2},
                                 {"546x972 desktop window", 546, 972, 1}};

constexpr float kControl = 44, kText = 12, kSpacing = 8;
constexpr float kKeyWidth = 32, kKeyHeight = 44, kKeySpacing = 4;
constexpr float kSlack = 0.01f;

struct Box {
    float x0, y0, x1, y1;  // CSS pixels
    float w() const { return x1 - x0; }
    float h() const { return y1 - y0; }
};

float Gap(const Box& a, const Box& b) {
    return std::max({b.x0 - a.x1, a.x0 - b.x1, b.y0 - a.y1, a.y0 - b.y1});
}

bool Contains(const Box& outer, const Box& inner) {
    return inner.x0 >= outer.x0 && inner.x1 <= outer.x1 && inner.y0 >= outer.y0 &&
           inner.y1 <= outer.y1;
}

bool IsKey(const engine::GameObject& o) {
    return o.name.rfind("Key ", 0) == 0;
}

class ThumbSizeTest : public ::testing::Test {
protected:
    void SetUp() override {
        headless::ResetPlatformValues();
        RegisterScenes();
        fonts = ui::FindDejaVuSans();
        if (fonts.regular.empty()) GTEST_SKIP() << "DejaVu Sans is not installed";
        ASSERT_TRUE(text.Load(fonts));
        loop = std::make_unique<headless::Loop>();
    }
    void TearDown() override {
        loop.reset();
        headless::ResetPlatformValues();
    }
    engine::World& world() { return loop->world(); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) loop->Frame(1.f / 60);
    }
    void Load(const char* scene) {
        ASSERT_TRUE(world().LoadSceneNow(scene));
        Frames(90);  // arrival fades and pop-ins are over
    }
    engine::GameObject* Find(const std::string& name) {
        for (auto* o : world().objects())
            if (o && o->name == name) return o;
        return nullptr;
    }
    void Show(const std::string& name, bool shown = true) {
        engine::GameObject* o = Find(name);
        ASSERT_NE(o, nullptr) << name;
        o->SetActive(shown);
        Frames(30);
    }

    // Checks what is shown now at every profile; `screen` names it in the faults.
    void Check(const std::string& screen) {
        for (const Profile& p : kProfiles) {
            engine::Screen::width = static_cast<int>(std::lround(p.cssW * p.ratio));
            engine::Screen::height = static_cast<int>(std::lround(p.cssH * p.ratio));
            Frames(2);  // laid out at this size
            for (const std::string& f : Faults(p))
                ADD_FAILURE() << screen << ", " << p.name << ": " << f;
        }
        engine::Screen::width = 1080;
        engine::Screen::height = 1920;
        Frames(2);
    }

    std::vector<std::string> Faults(const Profile& p) {
        const float pixels =
            ui::Canvas::ScaleForScreen(engine::Screen::width, engine::Screen::height);
        const float css = pixels / p.ratio;  // CSS pixels per canvas unit
        const float screenH = static_cast<float>(engine::Screen::height);
        auto boxOf = [&](const ui::RectTransform& rt) {
            const ui::Rect r = rt.CanvasRect();
            return Box{r.x * css, (screenH / pixels - r.y - r.h) * css, (r.x + r.w) * css,
                       (screenH / pixels - r.y) * css};
        };
        std::vector<std::string> faults;
        auto describe = [](const engine::GameObject& o, const Box& b) {
            std::ostringstream s;
            const engine::GameObject* parent = o.parent();
            s << (parent ? parent->name + "/" : "") << o.name << " " << std::lround(b.w()) << "x"
              << std::lround(b.h()) << " at " << std::lround(b.x0) << "," << std::lround(b.y0);
            return s.str();
        };

        // The controls a finger reaches: drawn, and on top at their centre.
        const auto& hits = loop->driver().layout().hitTargets();
        struct Control {
            const engine::GameObject* object;
            Box box;
        };
        std::vector<Control> controls;
        for (size_t i = 0; i < hits.size(); ++i) {
            const ui::HitTarget& h = hits[i];
            if (h.kind != ui::HitTarget::kButton && h.kind != ui::HitTarget::kSlider) continue;
            const engine::GameObject* o = h.object.get();
            if (!o) continue;
            const float cx = (h.x0 + h.x1) / 2, cy = (h.y0 + h.y1) / 2;
            bool covered = false;
            for (size_t j = i + 1; j < hits.size() && !covered; ++j)
                covered = hits[j].object.get() != o && cx >= hits[j].x0 && cx <= hits[j].x1 &&
                          cy >= hits[j].y0 && cy <= hits[j].y1 &&
                          hits[j].kind != ui::HitTarget::kScrollView;
            if (covered) continue;
            controls.push_back({o, boxOf(*o->GetComponent<ui::RectTransform>())});
        }
        // A control inside a bigger one that takes the same touch (a tile's button) is part of
        // it: the finger's target is the bigger one.
        auto inner = [&](const Control& c) {
            for (const Control& o : controls)
                if (o.object != c.object && Contains(o.box, c.box)) return true;
            return false;
        };
        for (const Control& c : controls) {
            if (inner(c)) continue;
            const bool key = IsKey(*c.object);
            const float minW = key ? kKeyWidth : kControl, minH = key ? kKeyHeight : kControl;
            if (c.box.w() + kSlack < minW || c.box.h() + kSlack < minH)
                faults.push_back("too small: " + describe(*c.object, c.box));
        }
        for (size_t i = 0; i < controls.size(); ++i)
            for (size_t j = i + 1; j < controls.size(); ++j) {
                const Control &a = controls[i], &b = controls[j];
                if (Contains(a.box, b.box) || Contains(b.box, a.box)) continue;
                const float least = IsKey(*a.object) && IsKey(*b.object) ? kKeySpacing : kSpacing;
                if (Gap(a.box, b.box) + kSlack < least)
                    faults.push_back("too close: " + describe(*a.object, a.box) + " and " +
                                     describe(*b.object, b.box));
            }

        // Texts as drawn: a word wider than its box shrinks the whole text.
        for (auto* c : world().OfClass<ui::Text>()) {
            auto* t = static_cast<ui::Text*>(c);
            const engine::GameObject& o = t->gameObject();
            auto* rt = o.GetComponent<ui::RectTransform>();
            if (!t->enabled || !o.activeInHierarchy() || !rt || t->color.a < 0.05f) continue;
            if (t->text.find_first_not_of(" \n") == std::string::npos) continue;
            const Box box = boxOf(*rt);
            if (ScrolledAway(o, box, boxOf)) continue;
            const float size = t->fontSize * css;
            float widest = 0;
            std::string word;
            std::istringstream words(t->text);
            while (words >> word) widest = std::max(widest, text.MeasureLine(word, size, t->bold));
            const float shown = widest > box.w() && widest > 0 ? size * box.w() / widest : size;
            if (shown + kSlack < kText) {
                std::ostringstream s;
                s << "text of " << std::lround(shown * 10) / 10.f << " px: " << describe(o, box)
                  << " \"" << t->text << "\"";
                faults.push_back(s.str());
            }
        }
        return faults;
    }

    // Inside a scroll view and wholly outside what it shows.
    template <class BoxOf>
    static bool ScrolledAway(const engine::GameObject& o, const Box& box, const BoxOf& boxOf) {
        for (const engine::GameObject* p = o.parent(); p; p = p->parent())
            if (p->GetComponent<ui::ScrollRect>())
                if (auto* rt = p->GetComponent<ui::RectTransform>())
                    return Gap(boxOf(*rt), box) > 0;
        return false;
    }

    ui::FontFiles fonts;
    render::TextureAtlas atlas{256};
    ui::TextRenderer text{atlas};
    std::unique_ptr<headless::Loop> loop;
};

TEST_F(ThumbSizeTest, MenuHomeAndItsPanels) {
    Load("MainMenu");
    Check("menu home");
    for (const char* panel : {"Spanel", "StatsPanel", "HelpPanel", "MMenu"}) {
        Show(panel);
        Check(std::string("menu ") + panel);
        Show(panel, false);
    }
}

TEST_F(ThumbSizeTest, MenuScreens) {
    Load("MainMenu");
    for (const char* screen : {"MissionsScreen", "HangarScreen", "ShopScreen"}) {
        Show(screen);
        Check(std::string("menu ") + screen);
        Show(screen, false);
    }
}

TEST_F(ThumbSizeTest, RunDisplayPauseAndGameOver) {
    Load("SampleScene");
    Check("run");
    Show("PausePanel");
    Check("run paused");
    Show("PausePanel", false);
    for (const char* fight : {"MiniBossHealthBar", "BossHealthBar"}) {
        Show(fight);
        Check(std::string("run, ") + fight);
        Show(fight, false);
    }
    // The game over with the continue offer, then without it.
    GameManager::PlayerHealth = 0;
    Frames(240);
    Check("game over with the continue offer");
    Show("ContinuePanel", false);
    Check("game over");
}

TEST_F(ThumbSizeTest, OnlineBoardAndLogin) {
    Load("01_MainMenu");
    Check("online board front");
    Show("LeaderboardsUI");
    Check("online board");
    Show("LeaderboardsUI", false);
    Show("LoginPanel");
    Check("login with the keyboard");
}

}  // namespace
