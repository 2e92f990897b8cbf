#include "platform/physics/rigidbody2d.h"

#include <cmath>

#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/physics/physics2d.h"

namespace physics {

REGISTER_COMPONENT(Rigidbody2D);

void Rigidbody2D::Reflect(reflect::Builder<Rigidbody2D>& b) {
    b.field("gravityScale", &Rigidbody2D::gravityScale);
}

namespace {
Body* BodyOf(const engine::Component& c) {
    return static_cast<Body*>(c.gameObject().physicsBody);
}

// A speed that is not finite would poison the broadphase; nothing in a game moves this fast.
constexpr float kMaxSpeed = 1e6f;
bool Usable(float v) {
    return std::isfinite(v) && std::fabs(v) <= kMaxSpeed;
}
}  // namespace

void Rigidbody2D::Awake() {
    if (auto* p = Physics2D::Of(engine::World::current)) {
        p->RefreshBodyType(gameObject());
        if (Body* b = BodyOf(*this)) {
            b->SetVelocity(b2Vec2(pendingVelocity_.x, pendingVelocity_.y));
            b->SetAngularVelocity(pendingAngular_ * engine::kDegToRad);
        }
    }
}

void Rigidbody2D::OnEnable() {
    if (auto* p = Physics2D::Of(engine::World::current)) p->SetEnabled(gameObject(), true);
}

void Rigidbody2D::OnDisable() {
    if (auto* p = Physics2D::Of(engine::World::current)) p->SetEnabled(gameObject(), false);
}

void Rigidbody2D::OnDestroy() {
    if (auto* p = Physics2D::Of(engine::World::current)) p->RemoveBody(gameObject());
}

engine::Vec2 Rigidbody2D::velocity() const {
    if (Body* b = BodyOf(*this)) return {b->velocity.x, b->velocity.y};
    return pendingVelocity_;
}

void Rigidbody2D::SetVelocity(engine::Vec2 v) {
    if (!Usable(v.x) || !Usable(v.y)) {
        engine::Debug::Log("physics: " + gameObject().name + " was given an unusable velocity");
        return;
    }
    pendingVelocity_ = v;
    if (Body* b = BodyOf(*this)) b->SetVelocity(b2Vec2(v.x, v.y));
}

float Rigidbody2D::angularVelocity() const {
    if (Body* b = BodyOf(*this)) return b->angularVelocity * engine::kRadToDeg;
    return pendingAngular_;
}

void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
    if (!Usable(degreesPerSecond)) {
        engine::Debug::Log("physics: " + gameObject().name + " was given an unusable spin");
        return;
    }
    pendingAngular_ = degreesPerSecond;
    if (Body* b = BodyOf(*this)) b->SetAngularVelocity(degreesPerSecond * engine::kDegToRad);
}

void Rigidbody2D::MovePosition(engine::Vec2 p) {
    hasMoveTarget = true;
    moveTarget = p;
}

engine::Vec2 Rigidbody2D::position() const {
    if (Body* b = BodyOf(*this)) return {b->position().x, b->position().y};
    return gameObject().position().xy();
}

}  // namespace physics
