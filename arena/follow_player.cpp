/*
 * Each physics step moves the object part of the way to its target, faster the farther off it is.
 */
#include "arena/follow_player.h"

#include "platform/engine/game_object.h"
#include "platform/engine/time.h"

REGISTER_COMPONENT(FollowPlayer);

void FollowPlayer::Reflect(reflect::Builder<FollowPlayer>& b) {
    b.field("target", &FollowPlayer::target)
        .field("offset", &FollowPlayer::offset)
        .field("interpVelocity", &FollowPlayer::interpVelocity)
        .field("targetPos", &FollowPlayer::targetPos);
}

void FollowPlayer::Start() {
    targetPos = gameObject().position();
}

void FollowPlayer::FixedUpdate() {
    engine::GameObject* t = target.get();
    if (!t) return;
    engine::GameObject& self = gameObject();
    const engine::Vec3 own = self.position();
    const engine::Vec3 goal = t->position();
    // Taking the goal's z for both ends leaves no depth in the distance.
    const engine::Vec3 d = goal - engine::Vec3{own.x, own.y, goal.z};
    interpVelocity = d.Length() * 5.f;
    targetPos = own + d.Normalized() * (interpVelocity * engine::Time::deltaTime);
    // For a target 4 away, a step of 0.02 and no offset, the speed is 20, targetPos lies 0.4 ahead
    // and the object moves 0.1.
    self.SetPosition(engine::Lerp(own, targetPos + offset, 0.25f));
}
