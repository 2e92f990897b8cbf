// The spot a scene keeps free for the platform's own button: found where it was laid out while
// it is on top, not while a panel is drawn over it or it is hidden.
#include <gtest/gtest.h>

#include "platform/audio/audio_source.h"
#include "platform/engine/game_object.h"
#include "platform/engine/time.h"
#include "platform/engine/world.h"
#include "platform/render/draw_list.h"
#include "platform/ui/button_spot.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_drawer.h"
#include "platform/ui/ui_builder.h"

TEST(ButtonSpot, FreeOnlyWhileNothingIsDrawnOverIt) {
    engine::World world;
    engine::World::current = &world;
    ui::UiBuilder ui(world, nullptr, {});
    auto& canvas = world.CreateObject("Canvas");
    canvas.AddComponent<ui::Canvas>();
    engine::GameObject& spot = ui.PlatformButtonSpot(canvas, {1, 1}, {-100, -100}, {132, 132});
    engine::GameObject& panel = ui.ModalLayer("Panel", canvas);

    ui::CanvasDrawer drawer;
    render::DrawList list;
    list.width = 1080;
    list.height = 1920;
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    drawer.Build(world, list, nullptr);
    ASSERT_TRUE(ui::FreeButtonSpot(world, drawer, x0, y0, x1, y1));
    EXPECT_FLOAT_EQ(x0, 1080 - 166);
    EXPECT_FLOAT_EQ(y0, 34);
    EXPECT_FLOAT_EQ(x1 - x0, 132);

    panel.SetActive(true);  // its shade lies over the spot
    drawer.Build(world, list, nullptr);
    EXPECT_FALSE(ui::FreeButtonSpot(world, drawer, x0, y0, x1, y1));

    panel.SetActive(false);
    spot.SetActive(false);
    drawer.Build(world, list, nullptr);
    EXPECT_FALSE(ui::FreeButtonSpot(world, drawer, x0, y0, x1, y1));
    world.UnloadScene();
    engine::World::current = nullptr;
}
