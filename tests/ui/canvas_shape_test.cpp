// The canvas on screens of every shape: it covers the whole screen, at least 1080x1920 units,
// so what is anchored to an edge sits at that edge; its children keep out of the notches (the
// safe area), while a shade's picture still reaches every edge.
#include <gtest/gtest.h>

#include "platform/engine/game_object.h"
#include "platform/engine/time.h"
#include "platform/engine/world.h"
#include "platform/render/draw_list.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_drawer.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/widgets.h"

namespace {

class CanvasShapeTest : public ::testing::Test {
protected:
    void SetUp() override { engine::World::current = &world; }
    void TearDown() override {
        world.UnloadScene();
        engine::World::current = nullptr;
        engine::Screen::width = 1080;
        engine::Screen::height = 1920;
        engine::Screen::safeLeft = engine::Screen::safeTop = 0;
        engine::Screen::safeRight = engine::Screen::safeBottom = 0;
    }
    void Screen(int w, int h, float top = 0, float bottom = 0) {
        engine::Screen::width = w;
        engine::Screen::height = h;
        engine::Screen::safeTop = top;
        engine::Screen::safeBottom = bottom;
    }
    engine::GameObject& Canvas() {
        auto& c = world.CreateObject("Canvas");
        c.AddComponent<ui::Canvas>();
        return c;
    }
    // A pressable element anchored to a point of its parent, in canvas units.
    engine::GameObject& Button(const char* name, engine::GameObject& parent, engine::Vec2 anchor,
                               engine::Vec2 pos, engine::Vec2 size) {
        auto& o = world.CreateObject(name, "Untagged", &parent);
        o.AddComponent<ui::RectTransform>().Place(anchor, pos, size);
        o.AddComponent<ui::Button>();
        return o;
    }
    // Where `o` was laid out last, in screen pixels (y down).
    const ui::HitTarget* Hit(const engine::GameObject& o) {
        for (const ui::HitTarget& h : drawer.hitTargets())
            if (h.object.get() == &o) return &h;
        return nullptr;
    }
    void Draw() {
        list.Clear();
        list.width = engine::Screen::width;
        list.height = engine::Screen::height;
        drawer.Build(world, list, nullptr);
    }

    engine::World world;
    ui::CanvasDrawer drawer;
    render::DrawList list;
};

TEST_F(CanvasShapeTest, TheCanvasGrowsAlongTheScreensSpareSide) {
    struct Case {
        int w, h;
        float canvasW, canvasH;
    } cases[] = {{1080, 1920, 1080, 1920}, {540, 960, 1080, 1920},
                 {1080, 2400, 1080, 2400}, {720, 1680, 1080, 2520},
                 {1536, 2048, 1440, 1920}, {1920, 1080, 3413.333f, 1920},
                 {360, 640, 1080, 1920},   {1082, 2402, 1080, 2397.56f}};
    for (const Case& c : cases) {
        const engine::Vec2 size = ui::Canvas::SizeForScreen(c.w, c.h);
        EXPECT_NEAR(size.x, c.canvasW, 0.01f) << c.w << "x" << c.h;
        EXPECT_NEAR(size.y, c.canvasH, 0.01f) << c.w << "x" << c.h;
    }
}

TEST_F(CanvasShapeTest, ElementsAnchoredToAnEdgeSitAtThatEdgeOfATallScreen) {
    Screen(1080, 2400);
    engine::GameObject& canvas = Canvas();
    auto& top = Button("Top", canvas, {1, 1}, {-95, -95}, {132, 132});
    auto& bottom = Button("Bottom", canvas, {0.5f, 0}, {0, 100}, {400, 150});
    auto& middle = Button("Middle", canvas, {0.5f, 0.5f}, {0, 0}, {200, 200});
    Draw();
    ASSERT_TRUE(Hit(top) && Hit(bottom) && Hit(middle));
    EXPECT_FLOAT_EQ(Hit(top)->y0, 95 - 66);
    EXPECT_FLOAT_EQ(Hit(top)->x1, 1080 - 95 + 66);
    EXPECT_FLOAT_EQ(Hit(bottom)->y1, 2400 - 100 + 75);
    EXPECT_FLOAT_EQ((Hit(middle)->y0 + Hit(middle)->y1) / 2, 1200);
    // What the game reads of a rectangle agrees with where it was drawn.
    const ui::Rect r = top.GetComponent<ui::RectTransform>()->CanvasRect();
    EXPECT_FLOAT_EQ(r.y + r.h, 2400 - 95 + 66);
}

TEST_F(CanvasShapeTest, ChildrenKeepOutOfTheNotchesAndShadesFillTheScreen) {
    // 1170 x 2532 pixels, 141 of them under the notch and 102 over the home bar: 1080 x 2337
    // canvas units at 13/12 pixels a unit.
    Screen(1170, 2532, 141, 102);
    const float k = 1170.f / 1080.f;
    engine::GameObject& canvas = Canvas();
    auto& top = Button("Top", canvas, {0.5f, 1}, {0, -66}, {132, 132});
    auto& bottom = Button("Bottom", canvas, {0.5f, 0}, {0, 66}, {132, 132});
    auto& shade = world.CreateObject("Shade", "Untagged", &canvas);
    auto& rt = shade.AddComponent<ui::RectTransform>().Stretch();
    rt.fillsScreen = true;
    auto& dim = shade.AddComponent<ui::Image>();
    dim.raycastTarget = true;
    auto& inside = Button("OnTheShade", shade, {0.5f, 1}, {0, -66}, {132, 132});
    Draw();
    EXPECT_NEAR(Hit(top)->y0, 141, 0.01f);
    EXPECT_NEAR(Hit(bottom)->y1, 2532 - 102, 0.01f);
    EXPECT_NEAR(Hit(inside)->y0, 141, 0.01f);  // the shade's own children keep to it too
    const ui::HitTarget* s = Hit(shade);
    ASSERT_NE(s, nullptr);
    EXPECT_NEAR(s->y0, 0, 0.01f);
    EXPECT_NEAR(s->y1, 2532, 0.01f);
    EXPECT_NEAR(s->x1, 1170, 0.01f);
    EXPECT_NEAR(top.GetComponent<ui::RectTransform>()->CanvasRect().y + 132, (2532 - 141) / k,
                0.01f);

    // A screen of the reference's own shape has no room to spare for margins: they are not
    // honoured, the interface keeps its 1920 units.
    Screen(1080, 1920, 100, 100);
    Draw();
    EXPECT_NEAR(Hit(top)->y0, 0, 0.01f);
}

}  // namespace
