#include "platform/ui/ui_builder.h"

#include <gtest/gtest.h>

#include "platform/audio/mixer.h"
#include "tests/ui/ui_test_world.h"

namespace {

using engine::GameObject;

ui::RectTransform& Rect(GameObject& o) {
    return *o.GetComponent<ui::RectTransform>();
}

GameObject* Child(GameObject& o, const std::string& name) {
    for (const engine::ObjectRef& c : o.children())
        if (c && c->name == name) return c.get();
    return nullptr;
}

class UiBuilderTest : public UiWorld {
protected:
    ui::UiLook Look() {
        return {.text = {0.9f, 0.8f, 0.7f, 1},
                .shade = "dim",
                .shadeColor = {1, 1, 1, 0.5f},
                .button = {.iconSize = 0.5f,
                           .iconCentre = 0.6f,
                           .iconGap = 10,
                           .margin = 20,
                           .marginBesideIcon = 30,
                           .captionSize = 0.4f,
                           .captionMax = 30},
                .clickClip = "test.ui_builder.click"};
    }
};

// Where a button's icon and caption go, for the layouts a scene can ask for: the caption fills
// the room right of the icon (or the whole face less the margins), its size capped; a lone
// icon sits at the left end, or in the middle when the layout centres it.
TEST_F(UiBuilderTest, ButtonsPlaceTheirIconAndCaptionAsTheLayoutSays) {
    ui::UiLook look = Look();
    ui::UiBuilder plain(world, nullptr, look);
    look.button.loneIconSize = 0.8f;
    ui::UiBuilder centring(world, nullptr, look);

    // 400 x 100, icon and caption: icon 50 across, centred 60 from the left; caption from
    // 60 + 25 + 10 = 95 to 400 - 30 = 370, at 0.4 x 100 = 40, capped to 30.
    GameObject& both = plain.Button("Both", *canvas, {0.5f, 0.5f}, {0, 0}, {400, 100}, "face", "GO",
                                    "star", nullptr);
    GameObject* icon = Child(both, "Icon");
    GameObject* caption = Child(both, "Caption");
    ASSERT_TRUE(icon && caption);
    EXPECT_EQ(icon->GetComponent<ui::Image>()->sprite, "star");
    EXPECT_FLOAT_EQ(Rect(*icon).anchoredPosition.x, 60);
    EXPECT_FLOAT_EQ(Rect(*icon).sizeDelta.x, 50);
    EXPECT_FLOAT_EQ(Rect(*caption).anchoredPosition.x, (95 + 370) / 2.f);
    EXPECT_FLOAT_EQ(Rect(*caption).sizeDelta.x, 370 - 95);
    EXPECT_FLOAT_EQ(caption->GetComponent<ui::Text>()->fontSize, 30);
    EXPECT_EQ(caption->GetComponent<ui::Text>()->text, "GO");

    // Caption only: the face less the margins; an explicit size beats the layout's.
    GameObject& text = plain.Button("Text", *canvas, {0.5f, 0.5f}, {0, 0}, {400, 50}, "face", "OK",
                                    nullptr, nullptr, 44);
    caption = Child(text, "Caption");
    ASSERT_TRUE(caption);
    EXPECT_EQ(Child(text, "Icon"), nullptr);
    EXPECT_FLOAT_EQ(Rect(*caption).anchoredPosition.x, 200);
    EXPECT_FLOAT_EQ(Rect(*caption).sizeDelta.x, 360);
    EXPECT_FLOAT_EQ(caption->GetComponent<ui::Text>()->fontSize, 44);

    // A lone icon: at the left end, or centred at 0.8 of the shorter side.
    GameObject& left = plain.Button("Left", *canvas, {0.5f, 0.5f}, {0, 0}, {200, 100}, "face", "",
                                    "star", nullptr);
    ASSERT_TRUE(Child(left, "Icon"));
    EXPECT_EQ(Child(left, "Caption"), nullptr);
    EXPECT_FLOAT_EQ(Rect(*Child(left, "Icon")).anchoredPosition.x, 60);
    GameObject& middle = centring.Button("Middle", *canvas, {0.5f, 0.5f}, {0, 0}, {200, 100},
                                         "face", nullptr, "star", nullptr);
    ASSERT_TRUE(Child(middle, "Icon"));
    ui::RectTransform& centred = Rect(*Child(middle, "Icon"));
    EXPECT_FLOAT_EQ(centred.anchorMin.x, 0.5f);
    EXPECT_FLOAT_EQ(centred.anchoredPosition.x, 0);
    EXPECT_FLOAT_EQ(centred.sizeDelta.x, 80);
}

// A click plays the look's click sound, then runs the action; once the click player is gone,
// the action still runs.
TEST_F(UiBuilderTest, AClickPlaysTheClickThenRunsTheAction) {
    audio::Mixer::Reset();
    audio::AudioClip click;
    click.name = "test.ui_builder.click";
    click.samples.assign(4410, 0.1f);
    audio::Clips::Add(click);
    GameObject& player = world.CreateObject("Clicks");
    ui::UiBuilder builder(world, &player.AddComponent<audio::AudioSource>(), Look());
    int clicked = 0;
    int oneShotsAtClick = -1;
    GameObject& o =
        builder.Button("B", *canvas, {0.5f, 0.5f}, {0, 0}, {200, 100}, "face", "GO", nullptr, [&] {
            ++clicked;
            oneShotsAtClick = audio::Mixer::activeOneShots();
        });
    EXPECT_TRUE(o.GetComponent<ui::Image>()->raycastTarget);
    o.GetComponent<ui::Button>()->Click();
    EXPECT_EQ(clicked, 1);
    EXPECT_EQ(oneShotsAtClick, 1);

    world.DestroyImmediate(player.ref());
    o.GetComponent<ui::Button>()->Click();
    EXPECT_EQ(clicked, 2);
    audio::Mixer::Reset();
}

// Labels without a colour take the look's text colour; a modal layer covers its parent, takes
// the touches in the look's shade and starts hidden.
TEST_F(UiBuilderTest, LabelsAndModalLayersWearTheLook) {
    ui::UiBuilder builder(world, nullptr, Look());
    ui::Text& plain = builder.Label("Plain", *canvas, {0.5f, 0.5f}, {0, 0}, {200, 50}, 30, "A");
    EXPECT_FLOAT_EQ(plain.color.r, 0.9f);
    EXPECT_FLOAT_EQ(plain.color.b, 0.7f);
    ui::Text& red = builder.Label("Red", *canvas, {0.5f, 0.5f}, {0, 0}, {200, 50}, 30, "B",
                                  {1, 0, 0, 1}, ui::Align::Right, true);
    EXPECT_FLOAT_EQ(red.color.g, 0);
    EXPECT_EQ(red.alignment, ui::Align::Right);
    EXPECT_TRUE(red.bold);

    GameObject& modal = builder.ModalLayer("Modal", *canvas);
    EXPECT_FALSE(modal.activeSelf());
    auto* shade = modal.GetComponent<ui::Image>();
    ASSERT_TRUE(shade);
    EXPECT_EQ(shade->sprite, "dim");
    EXPECT_FLOAT_EQ(shade->color.a, 0.5f);
    EXPECT_TRUE(shade->raycastTarget);
    EXPECT_FLOAT_EQ(Rect(modal).anchorMin.x, 0);
    EXPECT_FLOAT_EQ(Rect(modal).anchorMax.y, 1);
}

}  // namespace
