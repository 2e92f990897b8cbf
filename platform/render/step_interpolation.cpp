/*
 * Finds the object whose step motion carries `o` and returns how far back along that motion to
 * draw it.
 */
#include "platform/render/step_interpolation.h"

namespace render {

engine::Vec3 StepDrawOffset(const engine::GameObject& o, int64_t latestStep, float fraction) {
    const engine::GameObject* mover = &o;
    while (mover && !mover->physicsBody && mover->stepMotion.step < 0) mover = mover->parent();
    if (!mover) return {};
    const engine::GameObject::StepMotion& m = mover->stepMotion;
    if (m.step != latestStep) return {};
    const engine::Vec3 now = mover->position();
    if (now.x != m.to.x || now.y != m.to.y) return {};
    // For a step from x 1 to 2 at fraction 0.25, the offset is (1 - 2) * 0.75, so it is drawn at
    // 1.25.
    const float behind = 1 - fraction;
    return {(m.from.x - m.to.x) * behind, (m.from.y - m.to.y) * behind, 0};
}

}  // namespace render
