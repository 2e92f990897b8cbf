/*
 * Builds the menu's widgets on top of the shared UiBuilder by giving it one look and turning tones
 * into faces and card styles. Card and Button are the base pieces; IconButton goes through Button,
 * and Screen and Modal combine them into a whole page or panel. Both of these work on a root made
 * by the caller, add their backdrop and closing control to it, and return the object that the
 * caller fills. Closing callbacks hold object references, so they don't depend on this helper once
 * the scene is built.
 */
#include "scenes/menu/menu_ui.h"

#include "platform/engine/game_object.h"
#include "platform/ui/back_control.h"
#include "platform/ui/rect_transform.h"
#include "scenes/gameplay/run_effects.h"
#include "scenes/menu/menu_effects.h"
#include "scenes/menu/menu_scene.h"

using engine::GameObject;
using engine::Vec2;
namespace art = menu_art;

namespace {

ui::UiLook MenuLook() {
    return {.text = art::kWhite,
            .shade = art::kShade,
            .button = {.iconSize = 0.5f,
                       .iconCentre = 0.55f,
                       .iconGap = 8,
                       .margin = 24,
                       .marginBesideIcon = 24,
                       .captionSize = 0.36f,
                       .captionMax = 54,
                       .captionColor = art::kWhite,
                       .loneIconSize = 0.56f},
            .clickClip = "click"};
}

}  // namespace

// The click player is handed to the builder by address, so it has to exist before this helper;
// BuildMenuSound makes it.
MenuUi::MenuUi(engine::World& world, audio::AudioSource& clicks)
    : UiBuilder(world, &clicks, MenuLook()) {}

GameObject& MenuUi::Card(const char* name, GameObject& parent, Vec2 anchor, Vec2 pos, Vec2 size,
                         art::Tone tone) {
    GameObject& o = Node(name, parent, anchor, pos, size);
    art::StyleCard(o.AddComponent<ui::Image>(), size, tone);
    return o;
}

GameObject& MenuUi::Button(const char* name, GameObject& parent, Vec2 anchor, Vec2 pos, Vec2 size,
                           art::Tone tone, const char* caption, const char* icon,
                           std::function<void()> action, float captionSize) {
    return UiBuilder::Button(name, parent, anchor, pos, size, art::ButtonFace(size, tone), caption,
                             icon, std::move(action), captionSize);
}

GameObject& MenuUi::IconButton(const char* name, GameObject& parent, Vec2 anchor, Vec2 pos,
                               float diameter, art::Tone tone, const char* icon,
                               std::function<void()> action) {
    // Raises a smaller request to the least control size: the sliding menu asks for 124 and gets
    // 132. This comes first so that the button's box and its face use the same diameter.
    diameter = std::max(diameter, kLeastControl);
    GameObject& o = Button(name, parent, anchor, pos, {diameter, diameter}, tone, nullptr, icon,
                           std::move(action));
    // Replaces the face that Button chose with a pill of equal sides, which makes it a disc.
    o.GetComponent<ui::Image>()->sprite = art::Pill({diameter, diameter}, tone);
    return o;
}

GameObject& MenuUi::Screen(GameObject& root, const char* title) {
    // The home screen steps aside while a screen is shown, so the starfield is the backdrop;
    // an invisible image still keeps touches from whatever is below.
    auto& backdrop = root.AddComponent<ui::Image>();
    backdrop.sprite = "rect";
    backdrop.color = {0, 0, 0, 0};
    backdrop.raycastTarget = true;
    if (auto* rt = root.GetComponent<ui::RectTransform>()) rt->fillsScreen = true;
    // A slide-in already on the root is kept with its own offset; otherwise one is added that
    // starts 70 units lower.
    if (!root.GetComponent<MenuSlideIn>()) root.AddComponent<MenuSlideIn>().offset = {0, -70};

    // The bar's centre is 190 + 75 = 265 below the top, so it fills the strip from 190 to 340,
    // right under the header.
    GameObject& bar = Node("TitleBar", root, kTop, {0, -kHeaderHeight - kTitleBarHeight / 2},
                           {1080, kTitleBarHeight});
    engine::ObjectRef screen = root.ref();
    IconButton("BackButton", bar, kLeft, {95, 0}, kLeastControl, art::Tone::Grey, art::kBack,
               [screen] {
                   if (GameObject* s = screen.get()) CloseScreen(*s);
               })
        .AddComponent<ui::BackControl>();
    Label("Title", bar, kCentre, {0, 0}, {700, kTitleBarHeight}, 66, title, art::kWhite,
          ui::Align::Center, true);
    Picture("Underline", bar, kBottom, {0, 10}, {520, 20}, art::kTitle);

    GameObject& content = FullScreen("Content", root);
    // The content is stretched over the root, so a height delta of -340 leaves 1920 - 340 = 1580,
    // which is kContentHeight. Moving the centre down by half of that, 170, puts the whole cut at
    // the top and keeps the lower edge at the bottom of the screen.
    content.GetComponent<ui::RectTransform>()->sizeDelta = {0, -(kHeaderHeight + kTitleBarHeight)};
    content.GetComponent<ui::RectTransform>()->anchoredPosition = {
        0, -(kHeaderHeight + kTitleBarHeight) / 2};
    return content;
}

GameObject& MenuUi::Modal(GameObject& root, const char* title, Vec2 size,
                          std::function<void()> onClose) {
    // The shade is the root's own image, so it shows and hides with the panel and lies behind the
    // card, which is a child.
    auto& shade = root.AddComponent<ui::Image>();
    shade.sprite = art::kShade;
    shade.raycastTarget = true;
    if (auto* rt = root.GetComponent<ui::RectTransform>()) rt->fillsScreen = true;
    GameObject& card = Card("Card", root, kCentre, {0, 0}, size);
    card.AddComponent<RunPopIn>().seconds = 0.18f;
    Label("Title", card, kTop, {0, -90}, {size.x - 300, 110}, 64, title, art::kWhite,
          ui::Align::Center, true);
    engine::ObjectRef panel = root.ref();
    // A given `onClose` replaces the default entirely, so it has to hide the panel itself. Only an
    // empty one falls back to CloseScreen on the root.
    IconButton("CloseButton", card, kTopRight, {-90, -90}, kLeastControl, art::Tone::Red,
               art::kClose, onClose ? std::move(onClose) : std::function<void()>([panel] {
                   if (GameObject* p = panel.get()) CloseScreen(*p);
               }))
        .AddComponent<ui::BackControl>();
    // Hidden only after the card and its controls are in place. Callers go on adding their content
    // to the returned card while it is inactive.
    root.SetActive(false);
    return card;
}
