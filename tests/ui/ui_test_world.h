// A headless world with one canvas on a 270x480 viewport (a quarter of the reference
// canvas: 0.25 pixels a unit), the UI drawer and a CPU picture of what it drew.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "platform/engine/game_object.h"
#include "platform/engine/time.h"
#include "platform/engine/world.h"
#include "platform/input/input.h"
#include "platform/render/draw_list.h"
#include "platform/render/software_raster.h"
#include "platform/render/texture_atlas.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_drawer.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text_renderer.h"
#include "platform/ui/ui_input.h"
#include "platform/ui/widgets.h"

class UiWorld : public ::testing::Test {
protected:
    static constexpr int kW = 270, kH = 480;

    void SetUp() override {
        engine::World::current = &world;
        engine::Screen::width = kW;
        engine::Screen::height = kH;
        input::Input::ClearTouch();
        canvas = &world.CreateObject("Canvas");
        canvas->AddComponent<ui::Canvas>();
    }
    void TearDown() override {
        world.UnloadScene();
        engine::World::current = nullptr;
        input::Input::ClearTouch();
        engine::Screen::width = 1080;
        engine::Screen::height = 1920;
    }

    // An element placed on the canvas (or under `parent`) in reference units.
    engine::GameObject& Element(const char* name, engine::Vec2 anchor, engine::Vec2 pos,
                                engine::Vec2 size, engine::GameObject* parent = nullptr) {
        auto& o = world.CreateObject(name, "Untagged", parent ? parent : canvas);
        o.AddComponent<ui::RectTransform>().Place(anchor, pos, size);
        return o;
    }
    ui::Image& Panel(engine::GameObject& o, engine::Color c, const char* sprite = "rect") {
        auto& img = o.AddComponent<ui::Image>();
        img.color = c;
        img.sprite = sprite;
        return img;
    }

    void Draw(ui::TextRenderer* text = nullptr) {
        atlas.BeginFrame();
        if (text) text->BeginFrame();
        list.Clear();
        list.width = kW;
        list.height = kH;
        list.background = {0, 0, 0, 1};
        list.solidU = atlas.solidU();
        list.solidV = atlas.solidV();
        drawer.Build(world, list, text);
        render::Rasterize(list, atlas.pixels(), atlas.size(), pixels);
    }
    // The painted colour at a reference-canvas point (origin bottom-left).
    engine::Color At(float cx, float cy) const {
        int x = static_cast<int>(cx * 0.25f), y = kH - 1 - static_cast<int>(cy * 0.25f);
        const uint8_t* p = pixels.data() + (static_cast<size_t>(y) * kW + x) * 4;
        return {p[0] / 255.f, p[1] / 255.f, p[2] / 255.f, p[3] / 255.f};
    }

    // A touch at a reference-canvas point for one UI step.
    void Touch(input::TouchPhase phase, float cx, float cy) {
        engine::Time::unscaledTime += 1.0 / 60;
        input::Input::SetTouch({cx * 0.25f, cy * 0.25f}, phase);
        uiInput.Process(drawer, kH);
        input::Input::AfterFrame(false);
    }

    engine::World world;
    engine::GameObject* canvas = nullptr;
    render::TextureAtlas atlas{512};
    ui::CanvasDrawer drawer;
    ui::UiInput uiInput;
    render::DrawList list;
    std::vector<uint8_t> pixels;
};
