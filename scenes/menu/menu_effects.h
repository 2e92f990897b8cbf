// Small looks of the menu: screens slide in when shown, the fade panel fades out, a text or
// picture can breathe to draw the eye. They run on real time.
#pragma once

#include <vector>

#include "platform/engine/component.h"

// Slides the object in from `offset` (canvas units) to its place in `seconds` each time it is
// shown, easing out.
class MenuSlideIn : public engine::Component {
    COMPONENT(MenuSlideIn)
public:
    static void Reflect(reflect::Builder<MenuSlideIn>& b);
    engine::Vec2 offset{0, -90};
    float seconds = 0.2f;
    void OnEnable() override;
    void Update() override;

private:
    engine::Vec2 rest_;
    float elapsed_ = 0;
    bool captured_ = false;
};

// Fades the object's image from its alpha to transparent over `seconds` after it is shown.
class MenuFadeOut : public engine::Component {
    COMPONENT(MenuFadeOut)
public:
    static void Reflect(reflect::Builder<MenuFadeOut>& b);
    float seconds = 0.25f;
    void OnEnable() override;
    void Update() override;

private:
    float from_ = 1, elapsed_ = 0;
};

// Swells the object gently and back, over and over (`period` seconds, by `amount`).
class MenuBreathe : public engine::Component {
    COMPONENT(MenuBreathe)
public:
    static void Reflect(reflect::Builder<MenuBreathe>& b);
    float period = 1.6f;
    float amount = 0.04f;
    void Update() override;

private:
    float phase_ = 0;
};

// Shows the ship stored under SelectedPlayer (1 to 5; anything else: ship 1) in the object's
// image, in the ship's picture, so the home screen follows a choice made in the hangar.
class MenuShipPreview : public engine::Component {
    COMPONENT(MenuShipPreview)
public:
    static void Reflect(reflect::Builder<MenuShipPreview>& b);
    int shownShip = 0;
    void Update() override;
};

// Shows the value and maximum of a slider as "12 / 50" in the object's text (a progress bar's
// numbers), values past the maximum as the maximum.
class MenuSliderLabel : public engine::Component {
    COMPONENT(MenuSliderLabel)
public:
    static void Reflect(reflect::Builder<MenuSliderLabel>& b);
    engine::ObjectRef slider;
    void Update() override;
};

// Keeps `target` shown exactly while any of `watched` is shown (its own switch), or, with
// `whileNoneShown`, exactly while none of them is: the home screen steps aside while a screen
// covers it, a note shows in the place of a hidden button.
class MenuVisibilityLink : public engine::Component {
    COMPONENT(MenuVisibilityLink)
public:
    static void Reflect(reflect::Builder<MenuVisibilityLink>& b);
    std::vector<engine::ObjectRef> watched;
    engine::ObjectRef target;
    bool whileNoneShown = false;
    void Start() override { Update(); }
    void Update() override;
};
