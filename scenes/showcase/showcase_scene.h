// "RenderShowcase": a busy scene made only of platform pieces (shapes, glow, particles, texts,
// buttons, bars, a scroll view), for looking at the renderer by eye and for measuring the
// draw list. Not part of the game's build list: registered on request.
#pragma once

namespace engine {
class World;
}

namespace showcase {

struct ShowcaseSize {
    int enemies = 40;
    int bullets = 160;
    int stars = 90;
    int explosions = 6;  // particle effects playing at once
    bool hud = true;     // the score line and a big panel with buttons, slider and list
};

void BuildShowcase(engine::World& world, const ShowcaseSize& size);
// Registers the scene under the name "RenderShowcase"; its size comes from
// $SPACESHOOTER_SHOWCASE ("enemies,bullets,stars,explosions,hud"), else the defaults.
void RegisterShowcaseScene();

}  // namespace showcase
