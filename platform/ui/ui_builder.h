// Makes the objects of an interface on the reference canvas: anchored nodes, full-screen
// layers, pictures, labels, buttons with an icon and a caption, and modal layers. Each scene
// gives it its look (text colour, modal shade, where a button's icon and caption sit, the
// click sound), so every screen is made the same way.
#pragma once

#include <functional>
#include <limits>
#include <string>
#include <utility>

#include "platform/audio/audio_source.h"
#include "platform/engine/world.h"
#include "platform/ui/widgets.h"

namespace ui {

// Where a button's icon and caption sit; lengths in canvas units, shares of the button's height.
struct ButtonLayout {
    float iconSize = 0.5f;        // the icon's side, as a share of the height
    float iconCentre = 0.55f;     // its centre's distance from the left end, likewise
    float iconGap = 8;            // room between the icon and the caption
    float margin = 24;            // the caption's room at either end
    float marginBesideIcon = 24;  // its room at the right end when there is an icon
    float captionSize = 0.36f;    // the caption's font size, as a share of the height ...
    float captionMax = std::numeric_limits<float>::infinity();  // ... at most this
    engine::Color captionColor{1, 1, 1, 1};
    // Above 0: an icon without a caption sits in the middle, this share of the shorter side.
    float loneIconSize = 0;
};

struct UiLook {
    engine::Color text{1, 1, 1, 1};  // labels that name no colour of their own
    std::string shade = "rect";      // the picture of a modal layer's full-screen shade
    engine::Color shadeColor{1, 1, 1, 1};
    ButtonLayout button;
    std::string clickClip;  // played by every button's click (none when empty)
};

class UiBuilder {
public:
    using GameObject = engine::GameObject;
    using Vec2 = engine::Vec2;

    // `clicks` plays the click sound; it may be gone by the time a button is clicked.
    UiBuilder(engine::World& world, audio::AudioSource* clicks, UiLook look)
        : w_(world), clicks_(clicks), look_(std::move(look)) {}

    // A UI object anchored to one point of its parent.
    GameObject& Node(std::string name, GameObject& parent, Vec2 anchor, Vec2 pos, Vec2 size);
    // A UI object over the whole parent, less `margin` on every side.
    GameObject& FullScreen(std::string name, GameObject& parent, float margin = 0);
    // A modal layer: a full-screen shade that takes the touches, hidden until shown.
    GameObject& ModalLayer(std::string name, GameObject& parent);

    Image& Picture(std::string name, GameObject& parent, Vec2 anchor, Vec2 pos, Vec2 size,
                   std::string sprite, engine::Color color = {1, 1, 1, 1});
    Text& Label(std::string name, GameObject& parent, Vec2 anchor, Vec2 pos, Vec2 size,
                float fontSize, std::string text) {
        return Label(std::move(name), parent, anchor, pos, size, fontSize, std::move(text),
                     look_.text);
    }
    Text& Label(std::string name, GameObject& parent, Vec2 anchor, Vec2 pos, Vec2 size,
                float fontSize, std::string text, engine::Color color, Align align = Align::Center,
                bool bold = false);

    // A button with a picture, an optional icon at its left end and a caption (placed as the
    // look's button layout says); a click plays the click sound, then runs `action`. A
    // `captionSize` above 0 replaces the layout's font size.
    GameObject& Button(std::string name, GameObject& parent, Vec2 anchor, Vec2 pos, Vec2 size,
                       std::string sprite, const char* caption, const char* icon,
                       std::function<void()> action, float captionSize = 0);

    // A spot kept free for the platform's own button (see ButtonSpot): it shows nothing.
    GameObject& PlatformButtonSpot(GameObject& parent, Vec2 anchor, Vec2 pos, Vec2 size);

    engine::World& world() { return w_; }

private:
    engine::World& w_;
    audio::AudioSource* clicks_;
    UiLook look_;
};

// The object a widget sits on, as a handle.
template <class W>
engine::ObjectRef Ref(W& widget) {
    return widget.gameObject().ref();
}

// A method of a component as a click action; it does nothing once the component is gone.
template <class T, class F>
std::function<void()> Call(T* component, F method) {
    engine::ComponentRef<T> ref(component);
    return [ref, method] {
        if (T* c = ref.get()) (c->*method)();
    };
}

}  // namespace ui
