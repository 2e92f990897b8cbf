// A game object: a name, one tag, a shown switch, a transform (position, z rotation, scale)
// with parent and children, and the components that give it behaviour.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/object_ref.h"

namespace engine {

class World;

class GameObject {
public:
    std::string name;
    std::string tag;

    ObjectRef ref() const { return self_; }
    bool activeSelf() const { return activeSelf_; }
    // Shown, with every object above it shown.
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);
    bool destroyed() const { return destroyed_; }

    // Transform. Local values are relative to the parent; world values are computed.
    Vec3 localPosition() const { return localPosition_; }
    float localRotation() const { return localRotation_; }  // degrees about z
    Vec3 localScale() const { return localScale_; }
    void SetLocalPosition(Vec3 p);
    void SetLocalRotation(float degrees);
    void SetLocalScale(Vec3 s);
    Vec3 position() const;
    float rotation() const;  // world, degrees about z
    Vec3 lossyScale() const;
    void SetPosition(Vec3 p);
    void SetRotation(float degrees);
    void Rotate(float degrees) { SetLocalRotation(localRotation_ + degrees); }
    Vec2 up() const { return UpFromRotation(rotation()); }
    Vec3 TransformPoint(Vec3 local) const;
    Vec3 InverseTransformPoint(Vec3 world) const;

    GameObject* parent() const { return parent_.get(); }
    ObjectRef parentRef() const { return parent_; }
    const std::vector<ObjectRef>& children() const { return children_; }
    GameObject* child(size_t i) const {
        return i < children_.size() ? children_[i].get() : nullptr;
    }
    void SetParent(GameObject* parent, bool worldPositionStays = true);

    template <class T, class... A>
    T& AddComponent(A&&... args) {
        auto c = std::make_unique<T>(std::forward<A>(args)...);
        T& ref = *c;
        Attach(std::move(c));
        return ref;
    }
    template <class T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    T* GetComponentInChildren() const {  // self first, then children depth-first
        if (auto* t = GetComponent<T>()) return t;
        for (auto& ch : children_)
            if (auto* o = ch.get())
                if (auto* t = o->GetComponentInChildren<T>()) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Moved by code since the physics last looked (set by the transform setters).
    bool transformDirty = false;
    // Opaque per-object slot of the physics system (its body), owned by the physics.
    void* physicsBody = nullptr;
    // Where the physics moved this object in its latest step, for drawing between steps:
    // `from` before the step, `to` after it, `step` the world's step number it belongs to.
    struct StepMotion {
        Vec3 from{}, to{};
        int64_t step = -1;
    };
    StepMotion stepMotion;

private:
    friend class World;
    void Attach(std::unique_ptr<Component> c);
    void MarkDirty();
    void RefreshActive(bool parentActive);

    ObjectRef self_;
    World* world_ = nullptr;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool destroyed_ = false;
    bool constructed_ = false;  // lifecycle runs only once construction is finished
    uint32_t orderIndex_ = 0;   // position in the world's list of objects
    Vec3 localPosition_{};
    float localRotation_ = 0;
    Vec3 localScale_{1, 1, 1};
    ObjectRef parent_;
    std::vector<ObjectRef> children_;
    std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace engine
