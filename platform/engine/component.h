// The base of every component. A component lives on one game object and receives the frame's
// work through these overridable steps (see World for the order within a frame).
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/engine/math.h"
#include "platform/engine/object_ref.h"
#include "platform/engine/reflect.h"
#include "platform/engine/routine.h"

namespace engine {

class GameObject;
struct Template;

class Component {
public:
    virtual ~Component() = default;

    virtual const reflect::ClassDesc& Class() const = 0;

    // Lifecycle. Awake: when the object first becomes shown (at creation if it is shown).
    // Start: before the component's first frame. With `startsWhileHidden` both run when the
    // object is made (with its scene), shown or not. OnEnable/OnDisable: shown / hidden.
    virtual void Awake() {}
    virtual void Start() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void LateUpdate() {}
    // Trigger contacts, delivered after the physics step that made or ended them.
    virtual void OnTriggerEnter2D(GameObject& /*other*/) {}
    virtual void OnTriggerExit2D(GameObject& /*other*/) {}
    // The application gained/lost focus or was paused/resumed by the system.
    virtual void OnApplicationFocus(bool /*focused*/) {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    // The program is ending in good order (window closed, a stop signal, the end of a
    // scenario): the last moment to keep anything. Not told on a crash.
    virtual void OnApplicationQuit() {}

    GameObject& gameObject() const { return *owner_; }
    // Rank among the world's live components in creation order (for stable draw order).
    uint32_t creationRank() const { return index_; }
    ObjectRef object() const;
    bool isActiveAndEnabled() const;

    // Timed routines owned by this component; they stop when its object is hidden or destroyed.
    void StartCoroutine(Routine routine);
    bool StartCoroutine(std::string_view name);  // by its registered name; false if unknown
    void StopAllCoroutines();
    // Delayed call of a registered parameterless operation, after `delay` seconds of game time.
    bool Invoke(std::string_view method, float delay);
    void CancelInvoke();                         // every delayed call of this component
    void CancelInvoke(std::string_view method);  // its delayed calls of `method` only

    bool enabled = true;
    // Takes part in creation and scene start (Awake, Start) even while its object is hidden,
    // for a component that must be ready before its object is first shown (a control that
    // listens to a service, say). Per-frame work and routines still wait until it is shown.
    // Set it in the component's constructor.
    bool startsWhileHidden = false;

private:
    friend class World;
    friend class GameObject;
    GameObject* owner_ = nullptr;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledCalled_ = false;
    uint32_t index_ = 0;       // position in the world's list of components
    uint32_t classIndex_ = 0;  // position in the world's list of components of its class
};

// Free helpers, as gameplay code uses them everywhere.
ObjectRef Instantiate(const Template& t, Vec3 position, float rotationZ = 0);
ObjectRef Instantiate(const Template* t, Vec3 position, float rotationZ = 0);
void Destroy(ObjectRef object, float delay = 0);  // at the end of the frame, or after `delay`
void DestroyImmediate(ObjectRef object);
ObjectRef FindWithTag(std::string_view tag);  // first shown object with the tag

template <class T>
ComponentRef<T>::ComponentRef(T* c) : object(c ? c->object() : ObjectRef{}), component(c) {}

}  // namespace engine
