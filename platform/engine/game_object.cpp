/*
 * Keeps the tree of game objects with their local transforms and shown state. World position,
 * rotation and scale are not stored but computed by walking up the parents on each call, and the
 * world setters turn their value back into local terms. The shown state is stored: a change of
 * switch or parent goes down the subtree through RefreshActive, which has the world run the
 * lifecycle steps.
 */
#include "platform/engine/game_object.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/portable_math.h"
#include "platform/engine/world.h"

namespace engine {

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active || destroyed_) return;
    activeSelf_ = active;
    RefreshActive(parent() ? parent()->activeInHierarchy_ : true);
}

void GameObject::RefreshActive(bool parentActive) {
    if (!constructed_) return;
    bool now = parentActive && activeSelf_;
    if (now != activeInHierarchy_) {
        activeInHierarchy_ = now;
        world_->RunLifecycle(*this, now);
        // Lifecycle code may destroy this object; its children are then left alone.
        if (destroyed_) return;
    }
    // Goes by index and reads the size anew each time, because lifecycle code may change the list
    // during the loop and invalidate iterators.
    for (size_t i = 0; i < children_.size(); ++i)
        if (GameObject* c = children_[i].get()) c->RefreshActive(activeInHierarchy_);
}

void GameObject::Attach(std::unique_ptr<Component> c) {
    c->owner_ = this;
    Component* raw = c.get();
    components_.push_back(std::move(c));
    world_->RegisterComponent(raw);
}

void GameObject::MarkDirty() {
    transformDirty = true;
    // World transforms depend on every object above, so the whole subtree has moved too.
    for (auto& ch : children_)
        if (GameObject* c = ch.get()) c->MarkDirty();
}

void GameObject::SetLocalPosition(Vec3 p) {
    localPosition_ = p;
    MarkDirty();
}

void GameObject::SetLocalRotation(float degrees) {
    localRotation_ = degrees;
    MarkDirty();
}

void GameObject::SetLocalScale(Vec3 s) {
    localScale_ = s;
    MarkDirty();
}

Vec3 GameObject::TransformPoint(Vec3 local) const {
    Vec3 s = lossyScale();
    float r = rotation() * kDegToRad;
    float c = Cos(r), sn = Sin(r);
    float x = local.x * s.x, y = local.y * s.y;
    Vec3 p = position();
    // Scale, then rotation, then position: with scale 2, 90 degrees and position (5, 0), local (1,
    // 0) becomes (2, 0), (0, 2) and finally (5, 2).
    return {p.x + x * c - y * sn, p.y + x * sn + y * c, p.z + local.z * s.z};
}

Vec3 GameObject::InverseTransformPoint(Vec3 world) const {
    Vec3 s = lossyScale();
    float r = -rotation() * kDegToRad;
    float c = Cos(r), sn = Sin(r);
    Vec3 p = position();
    float dx = world.x - p.x, dy = world.y - p.y;
    float x = dx * c - dy * sn, y = dx * sn + dy * c;
    // A scale of almost zero can't be undone, so that axis gives 0 instead of infinity or NaN.
    auto div = [](float a, float b) { return std::fabs(b) > 1e-8f ? a / b : 0.f; };
    return {div(x, s.x), div(y, s.y), div(world.z - p.z, s.z)};
}

Vec3 GameObject::position() const {
    const GameObject* p = parent();
    return p ? p->TransformPoint(localPosition_) : localPosition_;
}

float GameObject::rotation() const {
    const GameObject* p = parent();
    // Angles add up without wrapping: 270 under 180 reads as 450.
    return p ? p->rotation() + localRotation_ : localRotation_;
}

Vec3 GameObject::lossyScale() const {
    const GameObject* p = parent();
    if (!p) return localScale_;
    Vec3 s = p->lossyScale();
    return {s.x * localScale_.x, s.y * localScale_.y, s.z * localScale_.z};
}

void GameObject::SetPosition(Vec3 p) {
    const GameObject* par = parent();
    SetLocalPosition(par ? par->InverseTransformPoint(p) : p);
}

void GameObject::SetRotation(float degrees) {
    const GameObject* par = parent();
    SetLocalRotation(par ? degrees - par->rotation() : degrees);
}

void GameObject::SetParent(GameObject* newParent, bool worldPositionStays) {
    if (newParent == parent()) return;
    // A loop in the tree would make the walks up the parents endless.
    for (GameObject* p = newParent; p; p = p->parent())
        if (p == this) return;  // no cycles
    // Read before the parent changes, since both are computed through the old one.
    Vec3 wp = position();
    float wr = rotation();
    if (GameObject* old = parent()) {
        auto& pc = old->children_;
        pc.erase(std::remove(pc.begin(), pc.end(), self_), pc.end());
    }
    parent_ = newParent ? newParent->ref() : ObjectRef{};
    if (newParent) newParent->children_.push_back(self_);
    // The local scale is kept either way, so the world size follows the new parent.
    if (worldPositionStays) {
        SetPosition(wp);
        SetRotation(wr);
    }
    MarkDirty();
    if (constructed_) RefreshActive(newParent ? newParent->activeInHierarchy_ : true);
}

}  // namespace engine
