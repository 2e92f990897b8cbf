// Draws a procedural shape (a named picture of the game's shape library) at its object.
// `size` is the sprite's extent in local units; bounds() is that extent scaled.
#pragma once

#include <string>

#include "platform/engine/component.h"

namespace render {

class SpriteRenderer : public engine::Component {
    COMPONENT(SpriteRenderer)
public:
    static void Reflect(reflect::Builder<SpriteRenderer>& b);

    std::string shape;                // name in the shape library
    engine::Color color{1, 1, 1, 1};  // multiplies the shape's own colours
    engine::Vec2 size{1, 1};          // local extent of the picture
    int sortingOrder = 0;             // higher draws later (on top)
    bool additive = false;            // glow: added onto what is below
    float flash = 0;                  // 0..1: brief white flash after a hit, fades by itself
    float flashFadePerSecond = 6;

    // Full width and height of the drawn picture in world units.
    engine::Vec2 bounds() const;
    void Flash() { flash = 1; }

    void Update() override;
};

}  // namespace render
