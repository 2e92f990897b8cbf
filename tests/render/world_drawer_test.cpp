/*
 * Draws small scenes through the whole path and judges them by their pixels. Each test fills the
 * fixture's world, then Paint builds the draw list from it and rasterises the list on the CPU, and
 * At reads the colour at a world position. Some tests look at the list itself, for triangle
 * counts, emptiness or reused buffers. Changes to the scene show only after another Paint.
 */
#include "platform/render/world_drawer.h"

#include "platform/render/particle_system.h"
#include "platform/render/shapes.h"
#include "platform/render/sprite_renderer.h"
#include "tests/render/render_test_world.h"

namespace {

// Puts a sprite in the world and returns its component so that a test can change it before
// painting. The default size of 2 x 2 units covers 32 x 32 pixels, which leaves room around the
// sampled centre.
render::SpriteRenderer& Sprite(engine::World& w, const char* shape, engine::Vec2 at,
                               engine::Color c, int order = 0, engine::Vec2 size = {2, 2}) {
    auto& o = w.CreateObject("Sprite");
    o.SetPosition({at, 0});
    auto& s = o.AddComponent<render::SpriteRenderer>();
    s.shape = shape;
    s.color = c;
    s.sortingOrder = order;
    s.size = size;
    return s;
}

TEST_F(RenderWorld, SpritesSitWhereTheCameraSeesThemInTheirColour) {
    Sprite(world, "square", {1, 1}, {1, 0, 0, 1});
    Paint();
    EXPECT_GT(At(1, 1).r, 0.95f);
    EXPECT_LT(At(1, 1).g, 0.05f);
    EXPECT_LT(At(-1, -1).r, 0.05f);  // elsewhere: the background
    // Moving the camera moves the picture the other way (camera shake shows).
    camera->gameObject().SetPosition({1, 1, 0});
    Paint();
    // At does not follow the camera: it maps (0, 0) to the middle of the picture. With the camera
    // at (1, 1) the middle shows the sprite's centre, and At(1, 1) shows world (2, 2), at the
    // sprite's corner.
    EXPECT_GT(At(0, 0).r, 0.95f);
    EXPECT_LT(At(1, 1).r, 0.05f);
}

TEST_F(RenderWorld, HigherSortingOrderDrawsOnTopWhateverTheCreationOrder) {
    // The sprite with the higher order is created first, so drawing in creation order would leave
    // green on top and fail.
    Sprite(world, "square", {0, 0}, {0, 0, 1, 1}, 5);
    Sprite(world, "square", {0, 0}, {0, 1, 0, 1}, 1);
    Paint();
    EXPECT_GT(At(0, 0).b, 0.95f);
    EXPECT_LT(At(0, 0).g, 0.05f);
}

TEST_F(RenderWorld, HiddenSpritesAndUnknownPicturesDrawNothing) {
    auto& s = Sprite(world, "square", {0, 0}, {1, 1, 1, 1});
    s.gameObject().SetActive(false);
    Sprite(world, "no such picture", {2, 2}, {1, 1, 1, 1});
    Paint();
    // The background adds no triangles to the list, so an empty index list means that neither
    // sprite left anything.
    EXPECT_TRUE(list.indices.empty());
}

TEST_F(RenderWorld, GlowAddsLightAndAFlashTurnsASpriteWhite) {
    Sprite(world, "square", {-1.5f, 0}, {0.2f, 0.2f, 0.6f, 1});
    auto& glow = Sprite(world, "square", {-1.5f, 0}, {0.5f, 0.1f, 0, 1}, 2);
    glow.additive = true;
    auto& hit = Sprite(world, "square", {1.5f, 0}, {0.8f, 0, 0, 1});
    // No time passes between the flash and the painting, so it is seen at full strength.
    hit.Flash();
    Paint();
    engine::Color added = At(-1.5f, 0);
    EXPECT_NEAR(added.r, 0.7f, 0.02f);  // 0.2 + 0.5: light adds, it does not cover
    EXPECT_NEAR(added.b, 0.6f, 0.02f);
    engine::Color flashed = At(1.5f, 0);
    EXPECT_GT(flashed.g, 0.95f);
    EXPECT_GT(flashed.b, 0.95f);
}

TEST_F(RenderWorld, CachedPicturesLookLikeTheTrianglesTheyReplace) {
    render::Shape ship;
    ship.Polygon({{0, 0.5f}, {0.4f, -0.4f}, {0, -0.2f}, {-0.4f, -0.4f}}, {0.3f, 0.7f, 1, 1})
        .Circle({0, 0}, 0.12f, {1, 1, 1, 1})
        .Glow({0, -0.35f}, 0.2f, {1, 0.5f, 0.1f, 1});
    render::Shapes::Add("test.ship", ship);
    auto& s = Sprite(world, "test.ship", {0, 0}, {1, 1, 1, 1}, 0, {3, 3});
    // The turn makes the cached picture be sampled off its pixel grid, so the comparison covers a
    // rotated quad as well.
    s.gameObject().SetRotation(30);
    Paint(false);
    // A copy is needed because the next Paint writes over the same pixel buffer.
    std::vector<uint8_t> triangles = pixels;
    EXPECT_GT(list.triangleCount(), 20u);
    Paint(true);
    EXPECT_EQ(list.triangleCount(), 2u);  // one quad
    double diff = 0;
    for (size_t i = 0; i < pixels.size(); ++i)
        diff += std::abs(static_cast<int>(pixels[i]) - static_cast<int>(triangles[i]));
    // The mean runs over all 90 * 160 * 4 = 57600 bytes, background and alpha included, on a scale
    // of 0 to 255.
    EXPECT_LT(diff / static_cast<double>(pixels.size()), 3.0);  // mean difference per channel
}

TEST_F(RenderWorld, ParticlesAreDrawnInTheirColourAlongTheirLife) {
    auto& fx = world.CreateObject("Burst");
    auto& ps = fx.AddComponent<render::ParticleSystem>();
    ps.settings.burst = 5;
    // With no speed, and with equal start and end values for size and colour, the particles stay
    // at the origin and look the same at any age, so one sample at (0, 0) is enough.
    ps.settings.speedMin = ps.settings.speedMax = 0;
    ps.settings.shape = "square";
    ps.settings.additive = false;
    ps.settings.sizeStart = ps.settings.sizeEnd = 1;
    ps.settings.colorStart = ps.settings.colorEnd = {0, 1, 0, 1};
    ps.Play();
    Paint();
    EXPECT_EQ(drawer.particlesDrawn(), static_cast<int>(ps.particles().size()));
    EXPECT_GT(At(0, 0).g, 0.95f);
}

TEST_F(RenderWorld, AFrameOfTheSameSceneReusesTheListsBuffers) {
    for (int i = 0; i < 50; ++i)
        Sprite(world, i % 2 ? "circle" : "spark", {static_cast<float>(i % 5) - 2, 0}, {1, 1, 1, 1});
    Paint();
    Paint();
    // The addresses are taken once earlier frames have grown the buffers. If they are unchanged
    // after the next Paint, clearing the list kept its memory and nothing was allocated anew.
    const auto* vertices = list.vertices.data();
    const auto* indices = list.indices.data();
    Paint();
    EXPECT_EQ(list.vertices.data(), vertices);
    EXPECT_EQ(list.indices.data(), indices);
}

}  // namespace
