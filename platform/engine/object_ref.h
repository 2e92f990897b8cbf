// Handles to game objects and their components. A handle reads as empty once its object
// is destroyed (the slot's generation moves on), so no reference ever dangles.
#pragma once

#include <cstdint>

namespace engine {

class GameObject;

struct ObjectRef {
    uint32_t slot = 0;
    uint32_t generation = 0;  // 0 never names a live object

    GameObject* get() const;  // nullptr once destroyed
    GameObject* operator->() const { return get(); }
    GameObject& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const ObjectRef&) const = default;
};

// A component on a live object; empty once the object is destroyed.
template <class T>
struct ComponentRef {
    ObjectRef object;
    T* component = nullptr;

    ComponentRef() = default;
    ComponentRef(T* c);  // NOLINT: implicit from a live component
    T* get() const { return object ? component : nullptr; }
    T* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }
};

}  // namespace engine
