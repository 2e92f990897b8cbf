#include "platform/ui/canvas_drawer.h"

#include "tests/ui/ui_test_world.h"

namespace {

TEST_F(UiWorld, ElementsAreLaidOutOnTheReferenceCanvasScaledToTheViewport) {
    auto& box = Element("Box", {1, 1}, {-100, -100}, {200, 100});  // near the top-right corner
    Panel(box, {1, 0, 0, 1});
    box.AddComponent<ui::Button>();
    Draw();
    ASSERT_EQ(drawer.hitTargets().size(), 1u);
    const ui::HitTarget& h = drawer.hitTargets()[0];
    // Centre at (980, 1820) units with 200 x 100 units: pixels x 220..270, y 12.5..37.5
    // (y down from the top, 480 px high).
    EXPECT_NEAR(h.x0, 220, 0.01f);
    EXPECT_NEAR(h.x1, 270, 0.01f);
    EXPECT_NEAR(h.y0, 12.5f, 0.01f);
    EXPECT_NEAR(h.y1, 37.5f, 0.01f);
    EXPECT_GT(At(980, 1820).r, 0.95f);
    EXPECT_LT(At(700, 1820).r, 0.05f);
}

TEST_F(UiWorld, AnObjectsScaleScalesItsWholeSubtreeAboutItsPivot) {
    auto& parent = Element("Parent", {0.5f, 0.5f}, {0, 0}, {400, 400});
    auto& child = Element("Child", {1, 1}, {-50, -50}, {100, 100}, &parent);  // its top-right
    child.AddComponent<ui::Button>();
    parent.SetLocalScale({0.5f, 0.5f, 1});
    Draw();
    ASSERT_EQ(drawer.hitTargets().size(), 1u);
    const ui::HitTarget& h = drawer.hitTargets()[0];
    // Unscaled the child spans 640..740 units across; halved about the middle (540): 590..640.
    EXPECT_NEAR(h.x0, 590 * 0.25f, 0.01f);
    EXPECT_NEAR(h.x1, 640 * 0.25f, 0.01f);
}

TEST_F(UiWorld, FillMethodsShowOnlyTheFilledPart) {
    auto& bar = Element("Bar", {0.5f, 0.5f}, {0, 400}, {800, 100});
    auto& h = Panel(bar, {0, 1, 0, 1});
    h.fillMethod = ui::FillMethod::Horizontal;
    h.fillAmount = 0.25f;
    auto& column = Element("Column", {0.5f, 0.5f}, {0, -300}, {100, 800});
    auto& v = Panel(column, {0, 0, 1, 1});
    v.fillMethod = ui::FillMethod::Vertical;
    v.fillAmount = 0.5f;
    auto& dial = Element("Dial", {0.5f, 0.5f}, {300, 0}, {400, 400});
    auto& r = Panel(dial, {1, 0, 0, 1});
    r.fillMethod = ui::FillMethod::Radial;
    r.fillAmount = 0.75f;  // from straight up clockwise: all but the top-left quarter
    Draw();
    EXPECT_GT(At(200, 1360).g, 0.95f);  // the first quarter of the bar (140..340)
    EXPECT_LT(At(700, 1360).g, 0.05f);
    EXPECT_GT(At(540, 300).b, 0.95f);  // the lower half of the column (260..660)
    EXPECT_LT(At(540, 1000).b, 0.05f);
    EXPECT_GT(At(940, 1060).r, 0.95f);  // top right
    EXPECT_GT(At(740, 860).r, 0.95f);   // bottom left
    EXPECT_LT(At(740, 1060).r, 0.05f);  // top left: not yet
}

TEST_F(UiWorld, AScrollViewClipsWhatItHoldsAndScrollsIt) {
    auto& view = Element("View", {0.5f, 0.5f}, {0, 0}, {600, 400});
    auto& sr = view.AddComponent<ui::ScrollRect>();
    auto& content = Element("Content", {0.5f, 1}, {0, 0}, {600, 1200}, &view);
    sr.content = content.ref();
    auto& row = Element("Row", {0.5f, 1}, {0, -100}, {600, 200}, &content);
    Panel(row, {1, 1, 0, 1});
    auto& low = Element("Low", {0.5f, 1}, {0, -700}, {600, 200}, &content);
    Panel(low, {0, 1, 1, 1});
    sr.Update();  // lays the content out at the start
    Draw();
    EXPECT_GT(At(540, 1050).r, 0.95f);  // the first row shows at the top of the view
    EXPECT_LT(At(540, 1250).r, 0.05f);  // its part above the view is cut away
    EXPECT_LT(At(540, 700).g, 0.05f);   // the low row is below the view
    sr.normalizedPosition = 0.75f;      // scrolled 600 of 800 units down
    sr.Update();
    Draw();
    EXPECT_GT(At(540, 1050).g, 0.95f);
}

TEST_F(UiWorld, DisabledAndPressedButtonsLookDifferent) {
    auto& a = Element("A", {0.5f, 0.5f}, {-300, 0}, {200, 200});
    Panel(a, {1, 1, 1, 1});
    a.AddComponent<ui::Button>();
    auto& b = Element("B", {0.5f, 0.5f}, {0, 0}, {200, 200});
    Panel(b, {1, 1, 1, 1});
    b.AddComponent<ui::Button>().interactable = false;
    auto& c = Element("C", {0.5f, 0.5f}, {300, 0}, {200, 200});
    Panel(c, {1, 1, 1, 1});
    c.AddComponent<ui::Button>().pressed = true;
    Draw();
    float normal = At(240, 960).r, disabled = At(540, 960).r, pressed = At(840, 960).r;
    EXPECT_GT(normal, 0.95f);
    EXPECT_LT(disabled, 0.6f);
    EXPECT_LT(pressed, normal);
    EXPECT_GT(pressed, disabled);
}

TEST_F(UiWorld, CanvasesDrawInSortingOrderAndHiddenOnesNotAtAll) {
    auto& top = world.CreateObject("Top");
    top.AddComponent<ui::Canvas>().sortingOrder = 5;
    auto& red = Element("Red", {0.5f, 0.5f}, {0, 0}, {300, 300}, &top);
    Panel(red, {1, 0, 0, 1});
    auto& blue = Element("Blue", {0.5f, 0.5f}, {0, 0}, {300, 300});  // the first canvas, 0
    Panel(blue, {0, 0, 1, 1});
    Draw();
    EXPECT_GT(At(540, 960).r, 0.95f);
    top.SetActive(false);
    Draw();
    EXPECT_GT(At(540, 960).b, 0.95f);
}

TEST_F(UiWorld, TextDrawsInsideItsBoxAndWrapsLongLines) {
    ui::FontFiles fonts = ui::FindDejaVuSans();
    if (fonts.regular.empty()) GTEST_SKIP() << "DejaVu Sans is not installed";
    ui::TextRenderer text(atlas);
    ASSERT_TRUE(text.Load(fonts));
    auto& label = Element("Label", {0.5f, 0.5f}, {0, 0}, {600, 400});
    auto& t = label.AddComponent<ui::Text>();
    t.text = "ONE TWO THREE FOUR FIVE SIX";
    t.fontSize = 80;
    t.shadow = false;
    Draw(&text);
    float top = 1e9f, bottom = -1e9f, left = 1e9f, right = -1e9f;
    for (const auto& v : list.vertices) {
        top = std::min(top, v.y), bottom = std::max(bottom, v.y);
        left = std::min(left, v.x), right = std::max(right, v.x);
    }
    // The box is 240..840 units across (60..210 px); the words wrap onto several lines.
    EXPECT_GE(left, 60 - 1);
    EXPECT_LE(right, 210 + 1);
    EXPECT_GT(bottom - top, 2 * 80 * 0.25f);
}

}  // namespace
