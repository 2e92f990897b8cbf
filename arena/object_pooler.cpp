#include "arena/object_pooler.h"

#include "platform/engine/game_object.h"
#include "platform/engine/template.h"
#include "platform/engine/world.h"

REGISTER_COMPONENT(ObjectPooler);

void ObjectPoolItem::Reflect(reflect::Builder<ObjectPoolItem>& b) {
    b.field("amountToPool", &ObjectPoolItem::amountToPool)
        .field("objectToPool", &ObjectPoolItem::objectToPool)
        .field("shouldExpand", &ObjectPoolItem::shouldExpand);
}

void ObjectPooler::Reflect(reflect::Builder<ObjectPooler>& b) {
    b.shared("SharedInstance", &ObjectPooler::SharedInstance)
        .field("itemsToPool", &ObjectPooler::itemsToPool)
        .field("pooledObjects", &ObjectPooler::pooledObjects);
}

void ObjectPooler::Awake() {
    SharedInstance = this;
}

void ObjectPooler::OnDestroy() {
    // A handle kept past its world could name an object of the next one.
    if (SharedInstance.get() == this) SharedInstance = {};
}

void ObjectPooler::Start() {
    pooledObjects.clear();
    size_t total = 0;
    for (const auto& item : itemsToPool) total += item.amountToPool > 0 ? item.amountToPool : 0;
    pooledObjects.reserve(total);
    for (const auto& item : itemsToPool) {
        if (!item.objectToPool) continue;
        for (int i = 0; i < item.amountToPool; ++i) MakeCopy(*item.objectToPool);
    }
}

engine::GameObject* ObjectPooler::MakeCopy(const engine::Template& t) {
    // Hidden before its creation work runs: a copy wakes (body, collider) when it is first
    // taken out, and until then costs the frame nothing.
    engine::World& world = *engine::World::current;
    world.BeginBuild();
    engine::ObjectRef r = world.Instantiate(t, gameObject().position());
    if (engine::GameObject* o = r.get()) o->SetActive(false);
    world.EndBuild();
    engine::GameObject* o = r.get();
    if (o) pooledObjects.push_back(r);
    return o;
}

engine::GameObject* ObjectPooler::GetPooledObject(std::string_view tag) {
    // A copy that other code destroyed reads as empty and is passed over.
    for (const auto& r : pooledObjects) {
        engine::GameObject* o = r.get();
        if (o && !o->activeInHierarchy() && o->tag == tag) return o;
    }
    for (const auto& item : itemsToPool)
        if (item.shouldExpand && item.objectToPool && item.objectToPool->tag == tag)
            return MakeCopy(*item.objectToPool);
    return nullptr;
}
