/*
 * Finds the camera in use and converts between screen pixels and world units. Both conversions
 * pass through a -1 to 1 range across the view, scaled by the half height and, horizontally, by
 * the aspect ratio, so they must change together to stay inverses.
 */
#include "platform/render/camera.h"

#include "platform/engine/game_object.h"
#include "platform/engine/time.h"
#include "platform/engine/world.h"

namespace render {

REGISTER_COMPONENT(Camera);

void Camera::Reflect(reflect::Builder<Camera>& b) {
    b.field("orthographicSize", &Camera::orthographicSize);
}

Camera* Camera::main() {
    // Looked up once and kept while it stays shown: ships ask for it every frame.
    static engine::ComponentRef<Camera> cached;
    // A cached camera that has been hidden fails this test, and the world is searched again.
    if (Camera* c = cached.get(); c && c->gameObject().activeInHierarchy()) return c;
    auto* w = engine::World::current;
    Camera* found = w ? w->Find<Camera>() : nullptr;
    cached = engine::ComponentRef<Camera>(found);
    return found;
}

int Camera::pixelWidth() const {
    return engine::Screen::width;
}
int Camera::pixelHeight() const {
    return engine::Screen::height;
}
float Camera::aspect() const {
    // A zero height gives the portrait ratio instead of a division by zero.
    return pixelHeight() > 0 ? static_cast<float>(pixelWidth()) / pixelHeight() : 9.f / 16.f;
}

engine::Vec3 Camera::ScreenToWorldPoint(engine::Vec3 screen) const {
    engine::Vec3 c = gameObject().position();
    float h = static_cast<float>(pixelHeight() > 0 ? pixelHeight() : 1);
    float w = static_cast<float>(pixelWidth() > 0 ? pixelWidth() : 1);
    float halfH = orthographicSize, halfW = orthographicSize * aspect();
    // On a 1080 x 1920 screen with size 5, halfW is 2.8125, so x = 1080 lands 2.8125 right of the
    // centre.
    return {c.x + (screen.x / w * 2.f - 1.f) * halfW, c.y + (screen.y / h * 2.f - 1.f) * halfH,
            c.z + screen.z};
}

engine::Vec3 Camera::WorldToScreenPoint(engine::Vec3 world) const {
    engine::Vec3 c = gameObject().position();
    float h = static_cast<float>(pixelHeight()), w = static_cast<float>(pixelWidth());
    float halfH = orthographicSize, halfW = orthographicSize * aspect();
    return {((world.x - c.x) / halfW + 1.f) * 0.5f * w, ((world.y - c.y) / halfH + 1.f) * 0.5f * h,
            world.z - c.z};
}

}  // namespace render
