/*
 * Checks how touches become button clicks, scrolling and slider values. Each test places elements
 * on the canvas, calls Draw, then sends touches through Touch, which hands UiInput the drawer that
 * Draw has built from the world; without that Draw the new elements would not be there to hit.
 * Points are in canvas units with the origin at the bottom left, so (540, 960) is the middle.
 */
#include "platform/ui/ui_input.h"

#include "tests/ui/ui_test_world.h"

namespace {

using input::TouchPhase;

class UiInputTest : public UiWorld {
protected:
    ui::Button& AddButton(engine::GameObject& o) {
        auto& b = o.AddComponent<ui::Button>();
        b.AddListener([this] { ++clicks; });
        return b;
    }
    int clicks = 0;
};

TEST_F(UiInputTest, PressAndReleaseOnAButtonClicksItOnce) {
    auto& o = Element("Button", {0.5f, 0.5f}, {0, 0}, {300, 150});
    auto& b = AddButton(o);
    Draw();
    // The button covers x 390 to 690 and y 885 to 1035, so the release at (550, 970) is still on
    // it although the finger has moved.
    Touch(TouchPhase::Began, 540, 960);
    EXPECT_TRUE(b.pressed);
    EXPECT_EQ(clicks, 0);
    Touch(TouchPhase::Ended, 550, 970);
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(b.pressed);
}

TEST_F(UiInputTest, ReleasingElsewhereOrPressingADisabledButtonDoesNothing) {
    auto& o = Element("Button", {0.5f, 0.5f}, {0, 0}, {300, 150});
    auto& b = AddButton(o);
    Draw();
    Touch(TouchPhase::Began, 540, 960);
    Touch(TouchPhase::Moved, 540, 1500);  // slid off: the pressed look goes
    EXPECT_FALSE(b.pressed);
    Touch(TouchPhase::Ended, 540, 1500);
    EXPECT_EQ(clicks, 0);
    b.interactable = false;
    Touch(TouchPhase::Began, 540, 960);
    Touch(TouchPhase::Ended, 540, 960);
    EXPECT_EQ(clicks, 0);
}

TEST_F(UiInputTest, TheTopmostElementTakesTheTouch) {
    auto& under = Element("Under", {0.5f, 0.5f}, {0, 0}, {400, 400});
    AddButton(under);
    auto& cover = Element("Cover", {0.5f, 0.5f}, {0, 0}, {400, 400});  // drawn later: on top
    auto& img = Panel(cover, {0, 0, 0, 0.8f});
    // The cover has no button of its own; being a raycast target is enough to stop the touch from
    // reaching the button beneath.
    img.raycastTarget = true;
    Draw();
    Touch(TouchPhase::Began, 540, 960);
    Touch(TouchPhase::Ended, 540, 960);
    EXPECT_EQ(clicks, 0);
}

TEST_F(UiInputTest, DraggingAButtonInAScrollViewScrollsInsteadOfClicking) {
    auto& view = Element("View", {0.5f, 0.5f}, {0, 0}, {600, 400});
    auto& sr = view.AddComponent<ui::ScrollRect>();
    auto& content = Element("Content", {0.5f, 1}, {0, 0}, {600, 1200}, &view);
    sr.content = content.ref();
    auto& row = Element("Row", {0.5f, 1}, {0, -100}, {600, 200}, &content);
    auto& b = AddButton(row);
    sr.Update();
    Draw();
    // The view's top edge is at 960 + 200 = 1160, so this point is 150 units below it, on the
    // row's button.
    Touch(TouchPhase::Began, 540, 1010);
    EXPECT_TRUE(b.pressed);
    Touch(TouchPhase::Moved, 540, 1110);  // 100 units up (25 px): past the threshold
    EXPECT_FALSE(b.pressed);
    // The finger is now above the view's top edge, yet the drag goes on. The whole 200 units from
    // 1010 count, including those before the threshold was passed.
    Touch(TouchPhase::Moved, 540, 1210);
    Touch(TouchPhase::Ended, 540, 1210);
    EXPECT_EQ(clicks, 0);
    // 200 units of 800 that the content can move: a quarter of the way.
    EXPECT_NEAR(sr.normalizedPosition, 0.25f, 0.01f);
    EXPECT_GT(sr.velocity, 0);  // and it flings on
}

TEST_F(UiInputTest, SlidersAndScrollBarsFollowTheFinger) {
    auto& s = Element("Slider", {0.5f, 0.5f}, {0, 200}, {800, 60});
    auto& slider = s.AddComponent<ui::Slider>();
    slider.interactable = true;
    slider.minValue = 0;
    slider.maxValue = 10;
    auto& view = Element("View", {0.5f, 0.5f}, {0, -300}, {600, 400});
    auto& sr = view.AddComponent<ui::ScrollRect>();
    auto& bar = Element("Bar", {0.5f, 0.5f}, {400, -300}, {40, 400});
    bar.AddComponent<ui::Scrollbar>();
    sr.scrollbar = bar.ref();
    Draw();
    // The slider runs from x 140 to 940, so 740 is 600 / 800 = 0.75 of the way, or 7.5 between 0
    // and 10. The press alone sets the value, with no drag needed.
    Touch(TouchPhase::Began, 140 + 600, 1160);  // three quarters along the slider
    EXPECT_NEAR(slider.value, 7.5f, 0.1f);
    Touch(TouchPhase::Ended, 140 + 600, 1160);
    // The bar spans y 460 to 860 and its top counts as 0, so 560 is 300 / 400 = 0.75 of the way
    // down. The view's scrollbar reference is what ties the two together.
    Touch(TouchPhase::Began, 940, 660 - 100);  // the bar's lower half: towards the end
    EXPECT_NEAR(sr.normalizedPosition, 0.75f, 0.02f);
}

}  // namespace
