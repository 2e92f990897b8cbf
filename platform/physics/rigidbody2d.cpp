/*
 * Passes a game object's velocity, spin and moves on to its Box2D body, and remembers them while
 * there is none. Getters ask the body first and fall back on the stored values; setters store a
 * value and also hand it to the body if it exists. Awake makes the body and gives it what was set
 * earlier. Angles are in degrees here and in radians in Box2D.
 */
#include "platform/physics/rigidbody2d.h"

#include <box2d/box2d.h>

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
b2Body* BodyOf(const engine::Component& c) {
    auto* b = static_cast<Body*>(c.gameObject().physicsBody);
    return b ? b->body : nullptr;
}

// Box2D aborts on a speed that is not finite; nothing in a game moves this fast.
constexpr float kMaxSpeed = 1e6f;
bool Usable(float v) {
    return std::isfinite(v) && std::fabs(v) <= kMaxSpeed;
}
}  // namespace

void Rigidbody2D::Awake() {
    if (auto* p = Physics2D::Of(engine::World::current)) {
        // Creates the body if the object has none, so it has to come before BodyOf.
        p->RefreshBodyType(gameObject());
        if (b2Body* b = BodyOf(*this)) {
            b->SetLinearVelocity(b2Vec2(pendingVelocity_.x, pendingVelocity_.y));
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
    if (b2Body* b = BodyOf(*this)) return {b->GetLinearVelocity().x, b->GetLinearVelocity().y};
    return pendingVelocity_;
}

void Rigidbody2D::SetVelocity(engine::Vec2 v) {
    if (!Usable(v.x) || !Usable(v.y)) {
        engine::Debug::Log("physics: " + gameObject().name + " was given an unusable velocity");
        return;
    }
    // Stored even when a body exists, so after the body is gone velocity() returns the last value
    // set, not what gravity made of it.
    pendingVelocity_ = v;
    if (b2Body* b = BodyOf(*this)) b->SetLinearVelocity(b2Vec2(v.x, v.y));
}

float Rigidbody2D::angularVelocity() const {
    if (b2Body* b = BodyOf(*this)) return b->GetAngularVelocity() * engine::kRadToDeg;
    return pendingAngular_;
}

void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
    if (!Usable(degreesPerSecond)) {
        engine::Debug::Log("physics: " + gameObject().name + " was given an unusable spin");
        return;
    }
    pendingAngular_ = degreesPerSecond;
    if (b2Body* b = BodyOf(*this)) b->SetAngularVelocity(degreesPerSecond * engine::kDegToRad);
}

// Only notes the wish: position() gives the old place until the next step, and of several calls
// before it the last one counts.
void Rigidbody2D::MovePosition(engine::Vec2 p) {
    hasMoveTarget = true;
    moveTarget = p;
}

engine::Vec2 Rigidbody2D::position() const {
    if (b2Body* b = BodyOf(*this)) return {b->GetPosition().x, b->GetPosition().y};
    return gameObject().position().xy();
}

}  // namespace physics
