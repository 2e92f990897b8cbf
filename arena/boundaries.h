// Keeps its object (a ship) inside the visible screen after all movement of each frame, in a
// narrower horizontal band on four tablet screen sizes, where the `Border` decoration shows.
// With a `hudBand` the ship also stays wholly below the band the heads-up display takes at the
// top of the screen (see play_area.h), so it is never dragged up under the display. On screens
// wider than 3:4 the band stays portrait in the middle.
#pragma once

#include "platform/engine/component.h"

namespace render {
class Camera;
}

class Boundaries : public engine::Component {
    COMPONENT(Boundaries)
public:
    static void Reflect(reflect::Builder<Boundaries>& b);

    static constexpr float kTabletFactor = 0.87f;
    static constexpr float kPhoneFactor = 1.2f;
    // Screens wider than this (width / height) keep the ship to a band of this shape in the
    // middle, where the enemies come; the view and the backdrop still fill the screen.
    static constexpr float kWidestPlayAspect = 3.f / 4.f;
    // Width x height in pixels of the tablet screens that get the narrow band.
    static bool IsTabletScreen(int width, int height);

    engine::ComponentRef<render::Camera> MainCamera;
    engine::Vec2 screenBounds;  // world position of the screen's top-right corner
    float objectWidth = 0, objectHeight = 0;
    engine::ObjectRef Border;
    float hudBand = 0;      // canvas units at the top taken by the heads-up display
    float playAreaTop = 0;  // world y of the band's lower edge (when the scene starts)

    void Start() override;
    void LateUpdate() override;
};
