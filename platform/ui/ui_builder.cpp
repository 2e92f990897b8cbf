/*
 * Builds interface objects under a given parent, each starting as a world object with a
 * RectTransform from Node or FullScreen. The other methods add widgets to such an object and fill
 * them from the arguments and the stored look. Button combines them: it makes its own node, hooks
 * up the click listeners, then adds the icon and caption as child objects through Picture and
 * Label.
 */
#include "platform/ui/ui_builder.h"

#include <algorithm>

#include "platform/engine/game_object.h"
#include "platform/ui/button_spot.h"
#include "platform/ui/rect_transform.h"

namespace ui {

using engine::GameObject;
using engine::Vec2;

GameObject& UiBuilder::Node(std::string name, GameObject& parent, Vec2 anchor, Vec2 pos,
                            Vec2 size) {
    GameObject& o = w_.CreateObject(std::move(name), "Untagged", &parent);
    // Place leaves the pivot at its default middle, so `pos` is where the element's centre goes,
    // not its corner.
    o.AddComponent<RectTransform>().Place(anchor, pos, size);
    return o;
}

GameObject& UiBuilder::FullScreen(std::string name, GameObject& parent, float margin) {
    GameObject& o = w_.CreateObject(std::move(name), "Untagged", &parent);
    o.AddComponent<RectTransform>().Stretch(margin);
    return o;
}

GameObject& UiBuilder::ModalLayer(std::string name, GameObject& parent) {
    GameObject& o = FullScreen(std::move(name), parent);
    o.GetComponent<RectTransform>()->fillsScreen = true;  // the shade reaches past the notches
    auto& shade = o.AddComponent<Image>();
    shade.sprite = look_.shade;
    shade.color = look_.shadeColor;
    shade.raycastTarget = true;
    // Starts inactive, so the shade neither shows nor takes touches until a caller activates the
    // layer.
    o.SetActive(false);
    return o;
}

GameObject& UiBuilder::PlatformButtonSpot(GameObject& parent, Vec2 anchor, Vec2 pos, Vec2 size) {
    GameObject& o = Node("ButtonSpot", parent, anchor, pos, size);
    auto& image = o.AddComponent<Image>();
    image.sprite = "rect";
    image.color = {0, 0, 0, 0};
    image.raycastTarget = true;  // a touch beside the button's edge reaches nothing under it
    o.AddComponent<ButtonSpot>();
    return o;
}

Image& UiBuilder::Picture(std::string name, GameObject& parent, Vec2 anchor, Vec2 pos, Vec2 size,
                          std::string sprite, engine::Color color) {
    auto& image = Node(std::move(name), parent, anchor, pos, size).AddComponent<Image>();
    image.sprite = std::move(sprite);
    image.color = color;
    return image;
}

Text& UiBuilder::Label(std::string name, GameObject& parent, Vec2 anchor, Vec2 pos, Vec2 size,
                       float fontSize, std::string text, engine::Color color, Align align,
                       bool bold) {
    auto& t = Node(std::move(name), parent, anchor, pos, size).AddComponent<Text>();
    t.text = std::move(text);
    t.fontSize = fontSize;
    t.color = color;
    t.alignment = align;
    t.bold = bold;
    return t;
}

GameObject& UiBuilder::Button(std::string name, GameObject& parent, Vec2 anchor, Vec2 pos,
                              Vec2 size, std::string sprite, const char* caption, const char* icon,
                              std::function<void()> action, float captionSize) {
    GameObject& o = Node(std::move(name), parent, anchor, pos, size);
    auto& image = o.AddComponent<Image>();
    image.sprite = std::move(sprite);
    image.raycastTarget = true;
    // The name is qualified because plain Button means this method inside the class.
    auto& button = o.AddComponent<ui::Button>();
    if (clicks_) {
        // The listener can outlive both the audio source and this builder, so it holds a checked
        // handle and its own copy of the clip name.
        engine::ComponentRef<audio::AudioSource> clicks(clicks_);
        button.AddListener([clicks, clip = look_.clickClip] {
            if (audio::AudioSource* s = clicks.get()) s->PlayOneShot(audio::Clips::Get(clip));
        });
    }
    // Added after the sound's listener, so the sound comes first even if the action closes the
    // screen.
    if (action) button.AddListener(std::move(action));

    const ButtonLayout& l = look_.button;
    // A null caption and an empty one both count as none.
    const bool hasCaption = caption && *caption;
    if (icon && !hasCaption && l.loneIconSize > 0) {
        const float side = std::min(size.x, size.y) * l.loneIconSize;
        Picture("Icon", o, {0.5f, 0.5f}, {0, 0}, {side, side}, icon);
        return o;
    }
    // The icon sits at the left end; the caption is centred in the room right of it.
    const float iconSize = size.y * l.iconSize, iconCentre = size.y * l.iconCentre;
    // With the default layout, a 400 x 100 button with an icon has an icon of side 50 centred at
    // 55, so the caption runs from 55 + 25 + 8 = 88 to 400 - 24 = 376: centre 232, width 288.
    // Without an icon it runs from 24 to 376, centred at 200.
    const float textLeft = icon ? iconCentre + iconSize * 0.5f + l.iconGap : l.margin;
    const float textRight = size.x - (icon ? l.marginBesideIcon : l.margin);
    if (icon) Picture("Icon", o, {0, 0.5f}, {iconCentre, 0}, {iconSize, iconSize}, icon);
    if (hasCaption)
        Label("Caption", o, {0, 0.5f}, {(textLeft + textRight) * 0.5f, 0},
              {textRight - textLeft, size.y},
              captionSize > 0 ? captionSize : std::min(size.y * l.captionSize, l.captionMax),
              caption, l.captionColor, Align::Center, true);
    return o;
}

}  // namespace ui
