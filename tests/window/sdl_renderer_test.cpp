// The desktop renderer in a real window (on a virtual display): pictures read from the atlas
// texture land where the atlas holds them, also after its shelves have reached rows the
// texture did not hold yet; light and half-transparent colour add up as premultiplied colour
// does, however the renderer batches them.
#include "platform/backend/sdl/sdl_renderer.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr int kOut = 128;

class SdlRendererTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (SDL_Init(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << "no display: " << SDL_GetError();
        window_ = SDL_CreateWindow("renderer test", 0, 0, kOut, kOut, SDL_WINDOW_HIDDEN);
        ASSERT_NE(window_, nullptr) << SDL_GetError();
        std::string error;
        ASSERT_TRUE(renderer_.Create(window_, false, &error)) << error;
        int w, h;
        renderer_.OutputSize(w, h);
        ASSERT_EQ(w, kOut);
        ASSERT_EQ(h, kOut);
    }
    void TearDown() override {
        renderer_.Destroy();
        if (window_) SDL_DestroyWindow(window_);
        SDL_Quit();
    }

    // Paints a 16 x 16 picture at (x, y) of the atlas: its top half `top`, its bottom half
    // `bottom` (opaque).
    static void Paint(render::TextureAtlas& atlas, int x, int y, render::Rgba8 top,
                      render::Rgba8 bottom) {
        for (int r = 0; r < 16; ++r)
            for (int c = 0; c < 16; ++c)
                std::memcpy(atlas.texel(x + c, y + r), r < 8 ? &top : &bottom, 4);
        atlas.MarkDirty(y, y + 16);
    }
    static void AddPicture(render::DrawList& list, const render::TextureAtlas& atlas, int ax,
                           int ay, float px, float py, float scale) {
        const auto s = static_cast<float>(atlas.size());
        list.AddQuadUV(px, py, px + 16 * scale, py + 16 * scale, ax / s, ay / s, (ax + 16) / s,
                       (ay + 16) / s, {255, 255, 255, 255});
    }
    render::Rgba8 PixelAt(int x, int y) {
        std::vector<uint8_t> rgba;
        int w, h;
        EXPECT_TRUE(renderer_.ReadPixels(rgba, w, h));
        render::Rgba8 p{};
        if (x < w && y < h) std::memcpy(&p, &rgba[(static_cast<size_t>(y) * w + x) * 4], 4);
        return p;
    }
    void Draw(render::DrawList& list, render::TextureAtlas& atlas) {
        list.width = list.height = kOut;
        list.background = {0, 0, 0, 1};
        list.solidU = atlas.solidU();
        list.solidV = atlas.solidV();
        renderer_.Draw(list, atlas, {0, 0, kOut, kOut});
    }

    SDL_Window* window_ = nullptr;
    sdl::Renderer renderer_;
};

constexpr render::Rgba8 kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255},
    kYellow{255, 255, 0, 255};

TEST_F(SdlRendererTest, PicturesShowWhereTheAtlasHoldsThemAsItsShelvesReachFurther) {
    render::TextureAtlas atlas(512, 512);
    int x1, y1;
    ASSERT_TRUE(atlas.Allocate(16, 16, x1, y1));
    Paint(atlas, x1, y1, kRed, kGreen);
    render::DrawList list;
    // Texel for texel (read nearest) and enlarged (filtered).
    for (float scale : {1.f, 2.f}) {
        list.Clear();
        AddPicture(list, atlas, x1, y1, 10, 10, scale);
        AddPicture(list, atlas, x1, y1, 60, 10, scale);
        Draw(list, atlas);
        for (float px : {10.f, 60.f}) {
            const int cx = static_cast<int>(px + 8 * scale);
            EXPECT_EQ(PixelAt(cx, static_cast<int>(10 + 4 * scale)), kRed) << scale;
            EXPECT_EQ(PixelAt(cx, static_cast<int>(10 + 12 * scale)), kGreen) << scale;
        }
    }
    // Pictures fill shelves down to the atlas's last rows; the first one stays put.
    int x2 = 0, y2 = 0;
    while (atlas.usedRows() < 470) ASSERT_TRUE(atlas.Allocate(16, 16, x2, y2));
    ASSERT_GT(y2, 440);
    Paint(atlas, x2, y2, kBlue, kYellow);
    for (float scale : {1.f, 2.f}) {
        list.Clear();
        AddPicture(list, atlas, x1, y1, 10, 60, scale);
        AddPicture(list, atlas, x2, y2, 60, 60, scale);
        Draw(list, atlas);
        const auto at = [&](float px, float dy) {
            return PixelAt(static_cast<int>(px + 8 * scale), static_cast<int>(60 + dy * scale));
        };
        EXPECT_EQ(at(10, 4), kRed) << scale;
        EXPECT_EQ(at(10, 12), kGreen) << scale;
        EXPECT_EQ(at(60, 4), kBlue) << scale;
        EXPECT_EQ(at(60, 12), kYellow) << scale;
    }
}

TEST_F(SdlRendererTest, LightAddsUpAndSaturatesAmongHalfTransparentColour) {
    render::TextureAtlas atlas(256, 256);
    render::DrawList list;
    const auto draw = [&](const std::vector<std::pair<int, render::Rgba8>>& layers) {
        list.Clear();
        list.width = list.height = kOut;
        list.background = {40 / 255.f, 60 / 255.f, 80 / 255.f, 1};
        list.solidU = atlas.solidU();
        list.solidV = atlas.solidV();
        for (const auto& [count, c] : layers)
            for (int i = 0; i < count; ++i) list.AddRect(0, 0, 64, 64, c);
        renderer_.Draw(list, atlas, {0, 0, kOut, kOut});
        return PixelAt(32, 32);
    };
    constexpr render::Rgba8 kLight{10, 20, 70, 0};  // premultiplied light: no alpha
    constexpr render::Rgba8 kHalf{50, 0, 0, 128};   // half-transparent red, premultiplied
    const auto mix = [](int below, int src) {       // src + below * (1 - 128/255)
        return std::min(255, src + (below * 127 + 127) / 255);
    };
    struct Case {
        const char* what;
        std::vector<std::pair<int, render::Rgba8>> layers;
        render::Rgba8 expected;
    };
    const Case cases[] = {
        // A long run of light (batched on its own) and a short one (batched with its
        // neighbours) give the same sums; blue saturates.
        {"long run", {{20, kLight}}, {240, 255, 255, 255}},
        {"short run", {{2, kLight}}, {60, 100, 220, 255}},
        {"light over colour",
         {{1, kHalf}, {20, kLight}},
         {static_cast<uint8_t>(std::min(255, mix(40, 50) + 200)),
          static_cast<uint8_t>(std::min(255, mix(60, 0) + 400)), 255, 255}},
        {"colour over light",
         {{2, kLight}, {1, kHalf}},
         {static_cast<uint8_t>(mix(60, 50)), static_cast<uint8_t>(mix(100, 0)),
          static_cast<uint8_t>(mix(220, 0)), 255}},
    };
    for (const Case& c : cases) {
        const render::Rgba8 got = draw(c.layers);
        EXPECT_NEAR(got.r, c.expected.r, 1) << c.what;
        EXPECT_NEAR(got.g, c.expected.g, 1) << c.what;
        EXPECT_NEAR(got.b, c.expected.b, 1) << c.what;
    }
}

}  // namespace
