// The orthographic camera: its object's position is the view centre, `orthographicSize` the
// half height of the view in world units. Screen positions are pixels, origin bottom-left.
#pragma once

#include "platform/engine/component.h"

namespace render {

class Camera : public engine::Component {
    COMPONENT(Camera)
public:
    static void Reflect(reflect::Builder<Camera>& b);

    float orthographicSize = 5;
    engine::Color background{0.02f, 0.02f, 0.06f, 1};

    static Camera* main();  // the first shown camera of the world

    int pixelWidth() const;
    int pixelHeight() const;
    float aspect() const;
    engine::Vec3 ScreenToWorldPoint(engine::Vec3 screen) const;
    engine::Vec3 WorldToScreenPoint(engine::Vec3 world) const;
};

}  // namespace render
