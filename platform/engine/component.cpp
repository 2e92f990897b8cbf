/*
 * Passes the calls of components and gameplay code on to World::current, which does the
 * scheduling, creation and destruction, so those calls need a current world. A component's own
 * handle and shown state come from its owner instead, which is null until the component is
 * attached, so its constructor must not ask for them.
 */
#include "platform/engine/component.h"

#include "platform/engine/game_object.h"
#include "platform/engine/world.h"

namespace engine {

ObjectRef Component::object() const {
    return owner_->ref();
}

bool Component::isActiveAndEnabled() const {
    return enabled && owner_->activeInHierarchy();
}

void Component::StartCoroutine(Routine routine) {
    World::current->StartRoutine(this, std::move(routine));
}

bool Component::StartCoroutine(std::string_view name) {
    // The description makes a routine bound to this component, which then starts like one passed
    // in directly.
    const reflect::RoutineDesc* r = Class().RoutineNamed(name);
    if (!r) return false;
    World::current->StartRoutine(this, r->make(this));
    return true;
}

void Component::StopAllCoroutines() {
    World::current->StopRoutines(this);
}

bool Component::Invoke(std::string_view method, float delay) {
    return World::current->Invoke(this, std::string(method), delay);
}

void Component::CancelInvoke() {
    World::current->CancelInvokes(this);
}

void Component::CancelInvoke(std::string_view method) {
    World::current->CancelInvokes(this, method);
}

ObjectRef Instantiate(const Template& t, Vec3 position, float rotationZ) {
    return World::current->Instantiate(t, position, rotationZ);
}

ObjectRef Instantiate(const Template* t, Vec3 position, float rotationZ) {
    // A null template gives an empty handle and never reaches the world.
    return t ? World::current->Instantiate(*t, position, rotationZ) : ObjectRef{};
}

void Destroy(ObjectRef object, float delay) {
    World::current->Destroy(object, delay);
}

void DestroyImmediate(ObjectRef object) {
    World::current->DestroyImmediate(object);
}

ObjectRef FindWithTag(std::string_view tag) {
    return World::current->FindWithTag(tag);
}

}  // namespace engine
