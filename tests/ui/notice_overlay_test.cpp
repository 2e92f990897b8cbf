#include "platform/ui/notice_overlay.h"

#include "tests/ui/ui_test_world.h"

namespace {

// The notice's strip is drawn below the top band, 440 units from the top edge.
constexpr float kStripX = 540, kStripY = 1920 - 440;

class NoticeWorld : public UiWorld {
protected:
    void SetUp() override {
        UiWorld::SetUp();
        engine::Time::timeScale = 1;
        // The scene below: a white backdrop with a button across the notice's strip.
        auto& back = Element("Backdrop", {0.5f, 0.5f}, {0, 0}, {1080, 1920});
        Panel(back, {1, 1, 1, 1});
        auto& under = Element("Under", {0.5f, 1}, {0, -440}, {400, 100});
        under.AddComponent<ui::Button>().AddListener([this] { ++clicks; });
    }
    void TearDown() override {
        engine::Time::timeScale = 1;
        UiWorld::TearDown();
    }
    int Notices() const {
        int n = 0;
        for (auto* c : world.OfClass<ui::NoticeOverlay>()) n += c != nullptr;
        return n;
    }
    int clicks = 0;
};

TEST_F(NoticeWorld, ShowsALineOverTheSceneAndLetsTouchesThrough) {
    ui::ShowNotice(world, "Progress could not be saved.");
    world.Frame(1.f / 60);
    Draw();
    EXPECT_EQ(Notices(), 1);
    const engine::Color strip = At(kStripX - 300, kStripY);  // dark strip over the white backdrop
    EXPECT_LT(strip.r, 0.3f);
    EXPECT_GT(At(kStripX, 1000).r, 0.95f);  // the rest of the scene as it was
    ASSERT_EQ(world.OfClass<ui::Text>().size(), 1u);
    EXPECT_EQ(static_cast<ui::Text*>(world.OfClass<ui::Text>()[0])->text,
              "Progress could not be saved.");

    // The game's button below the strip still gets the press.
    Touch(input::TouchPhase::Began, kStripX, kStripY);
    Touch(input::TouchPhase::Ended, kStripX, kStripY);
    EXPECT_EQ(clicks, 1);
}

TEST_F(NoticeWorld, GoesAfterItsSecondsOfRealTimeEvenWhileTheGameIsStopped) {
    engine::Time::timeScale = 0;  // paused
    ui::ShowNotice(world, "first", 2);
    for (int i = 0; i < 110; ++i) world.Frame(1.f / 60);  // 1.83 s
    EXPECT_EQ(Notices(), 1);
    for (int i = 0; i < 15; ++i) world.Frame(1.f / 60);  // past 2 s
    EXPECT_EQ(Notices(), 0);
    Draw();
    EXPECT_GT(At(kStripX - 300, kStripY).r, 0.95f);
}

TEST_F(NoticeWorld, TheStripSitsAtTheSpotTheSceneShowsAndComesBackWithoutIt) {
    // A screen that keeps the strip's usual place for its title offers a spot at the bottom.
    auto& screen = Element("GameOverScreen", {0.5f, 0.5f}, {0, 0}, {1080, 1920});
    auto& spot = world.CreateObject("Spot", "Untagged", &screen).AddComponent<ui::NoticeSpot>();
    spot.anchor = {0.5f, 0};
    spot.position = {0, 105};
    screen.SetActive(false);
    ui::ShowNotice(world, "Progress could not be saved.");
    world.Frame(1.f / 60);
    Draw();
    EXPECT_LT(At(kStripX - 300, kStripY).r, 0.3f);
    EXPECT_GT(At(kStripX - 300, 105).r, 0.95f);

    // Shown while the notice is up: the strip moves there in the next frame.
    screen.SetActive(true);
    world.Frame(1.f / 60);
    Draw();
    EXPECT_LT(At(kStripX - 300, 105).r, 0.3f);
    EXPECT_GT(At(kStripX - 300, kStripY).r, 0.95f);

    screen.SetActive(false);
    world.Frame(1.f / 60);
    Draw();
    EXPECT_LT(At(kStripX - 300, kStripY).r, 0.3f);
}

TEST_F(NoticeWorld, ANewNoticeReplacesTheOneShown) {
    ui::ShowNotice(world, "first");
    world.Frame(1.f / 60);
    ui::ShowNotice(world, "second");
    world.Frame(1.f / 60);
    ASSERT_EQ(Notices(), 1);
    for (auto* c : world.OfClass<ui::NoticeOverlay>()) {
        if (c) {
            EXPECT_EQ(static_cast<ui::NoticeOverlay*>(c)->text, "second");
        }
    }
}

}  // namespace
