// A simpler pool of copies of a single template, made when the scene starts. It never grows,
// and nothing in the game requests from it at present.
#pragma once

#include <vector>

#include "platform/engine/component.h"

namespace engine {
class GameObject;
}

class PoolManager : public engine::Component {
    COMPONENT(PoolManager)
public:
    static void Reflect(reflect::Builder<PoolManager>& b);

    static inline engine::ComponentRef<PoolManager> SharedInstance;

    const engine::Template* objectToPool = nullptr;
    int amountToPool = 0;
    std::vector<engine::ObjectRef> pooledObjects;

    // The first free (not shown) copy in list order, or null.
    engine::GameObject* GetPooledObject();

    void Awake() override;
    void OnDestroy() override;
    void Start() override;
};
