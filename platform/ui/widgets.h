// The UI elements: texts, images (colour, picture, fill amount), buttons (click actions,
// pressable switch), sliders, scroll bars and scroll views, and animators with triggers.
// Each sits on an object that also has a RectTransform.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/engine/component.h"

namespace ui {

enum class Align { Left, Center, Right };

class Text : public engine::Component {
    COMPONENT(Text)
public:
    static void Reflect(reflect::Builder<Text>& b);
    std::string text;
    engine::Color color{1, 1, 1, 1};
    float fontSize = 48;  // canvas units (cap height is about 0.7 of it)
    Align alignment = Align::Center;
    bool bold = false;
    bool shadow = true;
};

enum class FillMethod { None, Horizontal, Vertical, Radial };

class Image : public engine::Component {
    COMPONENT(Image)
public:
    static void Reflect(reflect::Builder<Image>& b);
    engine::Color color{1, 1, 1, 1};
    std::string sprite = "panel";  // picture name in the shape library
    FillMethod fillMethod = FillMethod::None;
    float fillAmount = 1;  // 0..1, used by fill methods
    bool raycastTarget = false;
};

class Button : public engine::Component {
    COMPONENT(Button)
public:
    static void Reflect(reflect::Builder<Button>& b);
    bool interactable = true;
    std::vector<std::function<void()>> onClick;

    void AddListener(std::function<void()> action) { onClick.push_back(std::move(action)); }
    // Runs the click actions if the button is pressable and shown.
    void Click();
    // Pressed look while a touch is held on it (set by the UI input).
    bool pressed = false;
};

class Slider : public engine::Component {
    COMPONENT(Slider)
public:
    static void Reflect(reflect::Builder<Slider>& b);
    float minValue = 0, maxValue = 1;
    float value = 0;
    engine::Color fillColor{0.3f, 0.8f, 1, 1};
    bool interactable = false;  // dragging sets the value (a knob shows); else display only
    float normalized() const {
        return maxValue > minValue ? (value - minValue) / (maxValue - minValue) : 0.f;
    }
};

class Scrollbar : public engine::Component {
    COMPONENT(Scrollbar)
public:
    static void Reflect(reflect::Builder<Scrollbar>& b);
    float value = 0;  // 0..1
    float size = 0.2f;
    bool vertical = true;
};

// A scroll view: its `content` child moves when dragged; the optional scroll bar mirrors the
// normalised position (0 = start, 1 = end).
class ScrollRect : public engine::Component {
    COMPONENT(ScrollRect)
public:
    static void Reflect(reflect::Builder<ScrollRect>& b);
    engine::ObjectRef content;
    engine::ObjectRef scrollbar;
    bool vertical = true;
    float normalizedPosition = 0;
    float velocity = 0;  // canvas units per second of the fling after a drag

    void Update() override;
};

// Short animations started by named triggers ("shake", "PanelOpen", ...). Each clip drives
// its object for `duration` seconds; the scene gives the clips.
struct AnimationClip {
    std::string trigger;
    float duration = 0.3f;
    std::function<void(engine::GameObject& object, float t)> apply;  // t runs 0..1
};

class Animator : public engine::Component {
    COMPONENT(Animator)
public:
    static void Reflect(reflect::Builder<Animator>& b);
    std::vector<AnimationClip> clips;
    std::string lastTrigger;
    int triggerCount = 0;

    void SetTrigger(const std::string& name);
    bool playing() const { return current_ != nullptr; }
    void Update() override;

private:
    const AnimationClip* current_ = nullptr;
    float elapsed_ = 0;
};

}  // namespace ui
