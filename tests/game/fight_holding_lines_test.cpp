// The mini-bosses and bosses hold station below the heads-up display's band: once they have
// glided in, no part of their pictures (escorts included) reaches into the band, over their
// whole figure, on a phone, a tablet and a tall phone.
#include <algorithm>
#include <cmath>

#include "arena/play_area.h"
#include "platform/render/camera.h"
#include "platform/render/sprite_renderer.h"
#include "platform/ui/canvas.h"
#include "scenes/gameplay/fight_content.h"
#include "scenes/tuning/run_tuning.h"
#include "tests/game/fight_test_world.h"

namespace {

class HoldingLineTest : public FightWorld {
protected:
    void TearDown() override {
        FightWorld::TearDown();
        engine::Screen::width = 1080;
        engine::Screen::height = 1920;
    }
    // The highest point of the pictures under `o` (its additive glows left out).
    static float PictureTopOf(const engine::GameObject& o) {
        float top = -1e9f;
        if (auto* sprite = o.GetComponent<render::SpriteRenderer>();
            sprite && !sprite->additive && !sprite->shape.empty())
            top =
                o.position().y + fight_content::PictureTop(sprite->shape.c_str(), sprite->bounds());
        for (const engine::ObjectRef& child : o.children())
            if (const engine::GameObject* c = child.get()) top = std::max(top, PictureTopOf(*c));
        return top;
    }
    // The lowest point the pictures under `o` may reach, whatever their turn.
    static float PictureBottomOf(const engine::GameObject& o) {
        float bottom = 1e9f;
        if (auto* sprite = o.GetComponent<render::SpriteRenderer>();
            sprite && !sprite->additive && !sprite->shape.empty()) {
            const engine::Vec2 b = sprite->bounds();
            bottom = o.position().y - 0.5f * std::hypot(b.x, b.y);
        }
        for (const engine::ObjectRef& child : o.children())
            if (const engine::GameObject* c = child.get())
                bottom = std::min(bottom, PictureBottomOf(*c));
        return bottom;
    }
};

TEST_F(HoldingLineTest, AnnouncementsSitBelowEveryEncounterOverItsFigure) {
    auto& cam = world.CreateObject("Main Camera", "MainCamera");
    auto& camera = cam.AddComponent<render::Camera>();
    camera.orthographicSize = 5;
    // The announcement's top edge, in world units, on a 9:16 screen.
    const float canvasTop = run_tuning::kAnnouncementY * ui::Canvas::kReferenceHeight +
                            run_tuning::kAnnouncementHeight / 2;
    const float announcementTop = PlayAreaTop(camera, ui::Canvas::kReferenceHeight - canvasTop);
    for (int kind = 0; kind < 10; ++kind) {
        const engine::Template& t = kind < 4 ? fight_content::MiniBossTemplate(kind)
                                             : fight_content::BossTemplate(kind - 4);
        SCOPED_TRACE(t.name);
        engine::ObjectRef o = world.Instantiate(t, {0, 3, 0});
        float lowest = 1e9f;
        for (int i = 0; i < 30 * 16; ++i) {  // the glide in and whole figures
            world.Frame(1.f / 30.f);
            ASSERT_TRUE(o);
            lowest = std::min(lowest, PictureBottomOf(*o.get()));
        }
        EXPECT_GT(lowest, announcementTop + 0.1f);
        for (engine::GameObject* other : world.objects())
            if (other && !other->parent() && other != &cam) world.Destroy(other->ref());
        world.Frame(1.f / 30.f);
    }
}

TEST_F(HoldingLineTest, EncountersStayBelowTheDisplayBandOverTheirFigures) {
    const std::pair<int, int> screens[] = {{1080, 1920}, {540, 960}, {1536, 2048}, {1080, 2400}};
    for (auto [w, h] : screens) {
        engine::Screen::width = w;
        engine::Screen::height = h;
        auto& cam = world.CreateObject("Main Camera", "MainCamera");
        cam.AddComponent<render::Camera>().orthographicSize = 5;
        const float bandBottom =
            PlayAreaTop(*cam.GetComponent<render::Camera>(), run_tuning::kHudBand);
        EXPECT_LT(bandBottom, 5.f);
        for (int kind = 0; kind < 10; ++kind) {
            const engine::Template& t = kind < 4 ? fight_content::MiniBossTemplate(kind)
                                                 : fight_content::BossTemplate(kind - 4);
            SCOPED_TRACE(t.name + " at " + std::to_string(w) + "x" + std::to_string(h));
            engine::ObjectRef o = world.Instantiate(t, {0, 3, 0});
            Run(4, 1.f / 30.f);  // glides in from where it is made
            float highest = -1e9f;
            for (int i = 0; i < 30 * 12; ++i) {  // the highest point of every figure
                world.Frame(1.f / 30.f);
                ASSERT_TRUE(o);
                highest = std::max(highest, PictureTopOf(*o.get()));
            }
            EXPECT_LE(highest, bandBottom + 0.01f);
            // ...and not far below it either: the encounter keeps its place near the top.
            EXPECT_GT(highest, bandBottom - 0.6f);
            // The encounter goes, with every shot it fired.
            for (engine::GameObject* other : world.objects())
                if (other && !other->parent() && other != &cam) world.Destroy(other->ref());
            world.Frame(1.f / 30.f);
        }
        world.DestroyImmediate(cam.ref());
    }
}

}  // namespace
