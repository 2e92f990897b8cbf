// A headless world with a camera for drawing tests, and a CPU picture of the draw list to
// look at single pixels.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "platform/engine/game_object.h"
#include "platform/engine/time.h"
#include "platform/engine/world.h"
#include "platform/render/camera.h"
#include "platform/render/draw_list.h"
#include "platform/render/software_raster.h"
#include "platform/render/sprite_cache.h"
#include "platform/render/texture_atlas.h"
#include "platform/render/world_drawer.h"

class RenderWorld : public ::testing::Test {
protected:
    static constexpr int kW = 90, kH = 160;  // 9:16; the camera's 10 units high: 16 px a unit

    void SetUp() override {
        engine::Time::timeScale = 1;
        engine::World::current = &world;
        engine::Screen::width = kW;
        engine::Screen::height = kH;
        auto& cam = world.CreateObject("Main Camera", "MainCamera");
        camera = &cam.AddComponent<render::Camera>();
        camera->background = {0, 0, 0, 1};
    }
    void TearDown() override {
        world.UnloadScene();
        engine::World::current = nullptr;
        engine::Screen::width = 1080;
        engine::Screen::height = 1920;
    }

    // Builds the world's draw list (pictures cached in the atlas when `cached`) and paints it.
    void Paint(bool cached = true) {
        atlas.BeginFrame();
        cache.BeginFrame();
        list.Clear();
        list.width = kW;
        list.height = kH;
        list.solidU = atlas.solidU();
        list.solidV = atlas.solidV();
        drawer.Build(world, list, cached ? &cache : nullptr);
        render::Rasterize(list, atlas.pixels(), atlas.size(), pixels);
    }
    // The painted colour at a world position, 0..1 per channel.
    engine::Color At(float wx, float wy) const {
        int x = static_cast<int>(kW / 2 + wx * 16), y = static_cast<int>(kH / 2 - wy * 16);
        const uint8_t* p = pixels.data() + (static_cast<size_t>(y) * kW + x) * 4;
        return {p[0] / 255.f, p[1] / 255.f, p[2] / 255.f, p[3] / 255.f};
    }

    engine::World world;
    render::Camera* camera = nullptr;
    render::TextureAtlas atlas{256};
    render::SpriteCache cache{atlas};
    render::WorldDrawer drawer;
    render::DrawList list;
    std::vector<uint8_t> pixels;
};
