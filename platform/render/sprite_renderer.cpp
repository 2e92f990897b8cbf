/*
 * Supplies a sprite's world extent and fades its hit flash a little on each update; the drawing
 * itself happens elsewhere.
 */
#include "platform/render/sprite_renderer.h"

#include <cmath>

#include "platform/engine/game_object.h"
#include "platform/engine/time.h"

namespace render {

REGISTER_COMPONENT(SpriteRenderer);

void SpriteRenderer::Reflect(reflect::Builder<SpriteRenderer>& b) {
    b.field("shape", &SpriteRenderer::shape);
    b.field("sortingOrder", &SpriteRenderer::sortingOrder);
}

engine::Vec2 SpriteRenderer::bounds() const {
    engine::Vec3 s = gameObject().lossyScale();
    return {std::fabs(size.x * s.x), std::fabs(size.y * s.y)};
}

void SpriteRenderer::Update() {
    // At the default rate of 6 a full flash lasts a sixth of a second; the clamp stops it at zero.
    if (flash > 0)
        flash = std::max(0.f, flash - flashFadePerSecond * engine::Time::unscaledDeltaTime);
}

}  // namespace render
