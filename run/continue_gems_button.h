// The look of the continue offer's gems button: drawn as affordable only while the run's gems
// or the stored gems cover the price of a continue. It stays pressable either way: a press
// without enough gems explains itself with the "Not Enough Gems" notice.
#pragma once

#include <string>
#include <vector>

#include "platform/engine/component.h"

class ContinueGemsButton : public engine::Component {
    COMPONENT(ContinueGemsButton)
public:
    static void Reflect(reflect::Builder<ContinueGemsButton>& b);

    std::string affordableSprite;    // the button's picture when the gems are there...
    std::string unaffordableSprite;  // ...and when they are not
    engine::Color unaffordableTint{0.62f, 0.66f, 0.74f, 0.75f};  // its texts and icons then
    bool affordable = true;                                      // as drawn now

    void Awake() override;
    void OnEnable() override;
    void Update() override;

private:
    void Refresh();

    struct Part {  // a text or picture on the button, with its own colour
        engine::ComponentRef<engine::Component> element;
        engine::Color color;
    };
    std::vector<Part> parts_;
};
