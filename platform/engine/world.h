// The world owns the objects of the loaded scene and runs the frame, in this order:
//   1. (the caller has sampled input)            5. routines and delayed calls that are due
//   2. game time = real time (capped) x scale     6. LateUpdate
//   3. fixed steps: FixedUpdate, physics step,    7. end of frame: pending destroys, a requested
//      then that step's trigger events               scene change
//   4. Update of every shown component, in        8. (the caller builds the draw list)
//      creation order
// Only game time is capped; the real (unscaled) time of a frame is what the clock says.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/engine/game_object.h"
#include "platform/engine/routine.h"
#include "platform/engine/template.h"

namespace engine {

// What the physics system does for the world; implemented in platform/physics.
class PhysicsHooks {
public:
    virtual ~PhysicsHooks() = default;
    virtual void Step(float dt) = 0;  // one step; reports contacts with World::QueueContact
    virtual void Reset() = 0;         // the scene is being unloaded
};

struct SceneDef {
    std::string name;
    int buildIndex = 0;
    std::function<void(class World&)> build;  // makes the scene's objects
};

// A scene load in the background: progress climbs to 0.9 while loading, then the scene
// switches at the end of a frame and `isDone` is set.
struct AsyncLoad {
    float progress = 0;
    bool isDone = false;
};

class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    static World* current;

    // Objects. Objects made while a scene or template is being built get their lifecycle
    // (Awake, OnEnable) when the outermost build ends, in creation order.
    GameObject& CreateObject(std::string name, std::string tag = "Untagged",
                             GameObject* parent = nullptr);
    ObjectRef Instantiate(const Template& t, Vec3 position, float rotationZ = 0,
                          GameObject* parent = nullptr);
    void Destroy(ObjectRef object, float delay = 0);
    void DestroyImmediate(ObjectRef object);
    ObjectRef FindWithTag(std::string_view tag) const;
    int CountWithTag(std::string_view tag) const;
    // Shown objects with the tag that are not due to go at the end of this frame.
    int CountStayingWithTag(std::string_view tag) const;
    GameObject* Resolve(ObjectRef r) const {
        if (r.slot >= slots_.size() || r.generation == 0) return nullptr;
        const Slot& s = slots_[r.slot];
        return s.generation == r.generation ? s.object.get() : nullptr;
    }
    // Live objects in creation order (entries may be null until the end of the frame).
    const std::vector<GameObject*>& objects() const { return order_; }
    // Live components in creation order (entries may be null until the end of the frame).
    const std::vector<Component*>& components() const { return components_; }

    // Components whose class is exactly T, in creation order (entries may be null until the
    // end of the frame). Cheap: kept up to date as components come and go.
    template <class T>
    const std::vector<Component*>& OfClass() const {
        return OfClass(T::StaticClass());
    }
    const std::vector<Component*>& OfClass(const reflect::ClassDesc& cls) const;

    // First shown component of type T in creation order, else the first one, else null.
    template <class T>
    T* Find() const {
        T* first = nullptr;
        for (auto* c : components_)
            if (auto* t = dynamic_cast<T*>(c)) {
                if (c->gameObject().activeInHierarchy()) return t;
                if (!first) first = t;
            }
        return first;
    }

    // The frame.
    void Frame(float realDeltaTime);
    void RunPendingStarts();
    void QueueContact(ObjectRef a, ObjectRef b, bool begin);
    void DeliverContacts();

    // Routines and delayed calls.
    void StartRoutine(Component* owner, Routine routine);
    void StopRoutines(Component* owner);
    bool Invoke(Component* owner, std::string method, float delay);
    void CancelInvokes(Component* owner);
    void CancelInvokes(Component* owner, std::string_view method);

    // Application notifications, passed to every component of every shown object.
    void NotifyFocus(bool focused);
    void NotifyPause(bool paused);
    void NotifyQuit();

    // Scenes.
    static void RegisterScene(SceneDef def);
    static const std::vector<SceneDef>& Scenes();
    static const SceneDef* FindScene(std::string_view name);
    static const SceneDef* FindScene(int buildIndex);
    bool LoadScene(std::string_view name);  // takes effect at the end of the frame
    bool LoadScene(int buildIndex);
    bool LoadSceneNow(std::string_view name);  // unload and build at once (outside a frame)
    std::shared_ptr<AsyncLoad> LoadSceneAsync(int buildIndex);
    const std::string& sceneName() const { return sceneName_; }
    void UnloadScene();

    std::unique_ptr<PhysicsHooks> physics;
    std::function<void()> onSceneLoaded;  // after a scene has been built and started
    // As a scene is about to be built, the scene before it gone (a recorder takes the state a
    // run begins from here).
    std::function<void(const std::string& scene)> beforeSceneBuild;

    // Fixed steps run so far, and how far game time has gone into the next step (0 to 1):
    // what drawing needs to place moving bodies between their last two steps.
    int64_t fixedStepCount() const { return fixedStepCount_; }
    float fixedStepFraction() const;  // after a scene has been built and started

    // Construction brackets (used by scene building and Instantiate).
    void BeginBuild() { ++buildDepth_; }
    void EndBuild();

private:
    friend class GameObject;
    friend class Component;
    struct Slot {
        std::unique_ptr<GameObject> object;
        uint32_t generation = 1;
    };
    struct RoutineEntry {
        Routine::Handle handle;
        Component* owner;
        ObjectRef object;
        int64_t suspendedFrame;
        bool running = false;
        bool dead = false;
    };
    struct InvokeEntry {
        Component* owner;
        ObjectRef object;
        std::string method;
        double at;
    };
    struct TimedDestroy {
        ObjectRef object;
        double at;
    };
    struct Contact {
        ObjectRef a, b;
        bool begin;
    };

    void RegisterComponent(Component* c);
    void ActivateSubtree(GameObject& o);  // lifecycle after a change of shown state
    void RunLifecycle(GameObject& o, bool nowActive);
    void WakeHiddenStarters(GameObject& o);  // Awake and queued Start of startsWhileHidden
    void ReleaseObject(GameObject& o);
    void ResumeRoutines();
    void RunInvokes();
    template <class F>
    void TellShownComponents(F tell);
    void EndOfFrame();
    void Compact();
    void PerformSceneLoad(const SceneDef& def);

    std::vector<Slot> slots_;
    std::vector<uint32_t> freeSlots_;
    std::vector<GameObject*> order_;
    std::vector<Component*> components_;
    mutable std::unordered_map<const reflect::ClassDesc*, std::vector<Component*>> byClass_;
    std::vector<ComponentRef<Component>> pendingStart_;
    std::vector<GameObject*> pendingBuild_;
    std::vector<ObjectRef> pendingDestroy_;
    std::vector<TimedDestroy> timedDestroy_;
    std::vector<RoutineEntry> routines_;
    std::vector<InvokeEntry> invokes_;
    std::vector<Contact> contacts_;
    std::vector<Contact> delivering_;
    int buildDepth_ = 0;
    bool needsCompact_ = false;
    double fixedAccumulator_ = 0;
    int64_t fixedStepCount_ = 0;
    std::string sceneName_;
    const SceneDef* pendingScene_ = nullptr;
    std::shared_ptr<AsyncLoad> asyncLoad_;
    const SceneDef* asyncScene_ = nullptr;
};

}  // namespace engine
