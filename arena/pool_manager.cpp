/*
 * Fills a list with hidden copies of one template at the start, then lends them by visibility
 * alone: showing a copy takes it, hiding it gives it back.
 */
#include "arena/pool_manager.h"

#include "platform/engine/game_object.h"
#include "platform/engine/template.h"
#include "platform/engine/world.h"

REGISTER_COMPONENT(PoolManager);

void PoolManager::Reflect(reflect::Builder<PoolManager>& b) {
    b.shared("SharedInstance", &PoolManager::SharedInstance)
        .field("objectToPool", &PoolManager::objectToPool)
        .field("amountToPool", &PoolManager::amountToPool)
        .field("pooledObjects", &PoolManager::pooledObjects);
}

void PoolManager::Awake() {
    SharedInstance = this;
}

// Clears the handle only while it still names this pool, so another pool that has since claimed it
// in Awake keeps it.
void PoolManager::OnDestroy() {
    // A handle kept past its world could name an object of the next one.
    if (SharedInstance.get() == this) SharedInstance = {};
}

void PoolManager::Start() {
    pooledObjects.clear();
    if (!objectToPool || amountToPool <= 0) return;
    pooledObjects.reserve(static_cast<size_t>(amountToPool));
    engine::World& world = *engine::World::current;
    for (int i = 0; i < amountToPool; ++i) {
        world.BeginBuild();  // hidden before its creation work runs, as in ObjectPooler
        engine::ObjectRef r = world.Instantiate(*objectToPool, gameObject().position());
        if (engine::GameObject* o = r.get()) o->SetActive(false);
        world.EndBuild();
        if (r) pooledObjects.push_back(r);
    }
}

// Reserves nothing: two calls with no copy shown in between return the same one. Handles whose
// object is gone are skipped, not refilled.
engine::GameObject* PoolManager::GetPooledObject() {
    for (const auto& r : pooledObjects)
        if (engine::GameObject* o = r.get(); o && !o->activeInHierarchy()) return o;
    return nullptr;
}
