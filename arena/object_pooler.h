// The shared pool of the gameplay scene: bullets of the five ships and star pickups are made
// once when the scene starts, handed out hidden on request and taken back by being hidden.
//
// Pool keys are the templates' tags: "Shootable", "Player2_Bullet" ... "Player5_Bullet" and
// "Star". The arena (scenes/gameplay/arena.cpp) configures every item, the "Star" one included.
// The star's template is scenes/gameplay/arena_templates.h `arena::StarTemplate()`: the arena
// gives it its tag, body, trigger collider, sprite and edge removal; what a star *does* (its
// MagnetScript, how it falls) is fight content, added through `arena::starBehaviour`, which the
// fight part sets from a static initializer in scenes/gameplay/fight_templates.cpp. Drop a star
// with `ObjectPooler::SharedInstance->GetPooledObject("Star")`, place it, then show it.
#pragma once

#include <string_view>
#include <vector>

#include "platform/engine/component.h"

namespace engine {
class GameObject;
}

// One kind of pooled object (configured with the scene).
struct ObjectPoolItem {
    static void Reflect(reflect::Builder<ObjectPoolItem>& b);

    int amountToPool = 0;                            // copies made when the scene starts
    const engine::Template* objectToPool = nullptr;  // its tag is the pool key
    bool shouldExpand = false;                       // a request finding none free may add one
};

class ObjectPooler : public engine::Component {
    COMPONENT(ObjectPooler)
public:
    static void Reflect(reflect::Builder<ObjectPooler>& b);

    static inline engine::ComponentRef<ObjectPooler> SharedInstance;

    std::vector<ObjectPoolItem> itemsToPool;
    std::vector<engine::ObjectRef> pooledObjects;  // every copy made, in order; grows only

    // The first free (not shown) copy with exactly this tag; else a new copy from the first
    // item of that tag allowed to grow; else null. The copy comes back hidden: the caller
    // places it and shows it at once.
    engine::GameObject* GetPooledObject(std::string_view tag);

    void Awake() override;
    void OnDestroy() override;
    void Start() override;

private:
    engine::GameObject* MakeCopy(const engine::Template& t);
};
