/*
 * Keeps a scene's objects and components in slots and creation-ordered lists, and drives their
 * lifecycle, fixed steps, routines, delayed calls and scene changes. A handle pairs a slot with a
 * generation, so one that outlives its object resolves to null and not to the slot's next owner.
 * Build brackets hold back Awake until the outermost one closes, while Start is queued apart and
 * run later. Removing an object leaves null entries in the lists, squeezed out at the end of the
 * frame or on unload, so loops walk by index and test for null. Handles resolve through `current`,
 * which Frame, LoadSceneNow and UnloadScene point at this world while they run.
 */
#include "platform/engine/world.h"

#include <algorithm>

#include "platform/engine/log.h"
#include "platform/engine/time.h"

namespace engine {

World* World::current = nullptr;

namespace {
// The list is built on first use, so scenes can be registered during static initialization,
// whatever order the source files are initialized in.
std::vector<SceneDef>& SceneRegistry() {
    static std::vector<SceneDef> scenes;
    return scenes;
}
constexpr float kMinFixedStep = 0.0001f;  // a zero step would never end the loop
// Real seconds that an async load's progress takes to climb from 0 to 0.9.
constexpr float kAsyncLoadSeconds = 0.35f;

// Generations come from one counter for every world, so a handle kept from an earlier world
// never names an object of a later one.
uint32_t NextGeneration() {
    static uint32_t next = 1;
    uint32_t g = next++;
    // Generation 0 means "no object" to Resolve, so the counter skips it when it wraps: after
    // 4294967295 comes 1.
    if (next == 0) next = 1;
    return g;
}
}  // namespace

// A handle carries no world of its own, so it resolves only against the current one and gives null
// when there is none.
GameObject* ObjectRef::get() const {
    return World::current ? World::current->Resolve(*this) : nullptr;
}

World::World() {
    // The first world becomes current; a later one does not displace it until it runs a frame or
    // loads a scene.
    if (!current) current = this;
}

World::~World() {
    // Unloading here, while the members still exist, lets OnDisable and OnDestroy use the world.
    UnloadScene();
    if (current == this) current = nullptr;
}

// ---- objects --------------------------------------------------------------------------------

GameObject& World::CreateObject(std::string name, std::string tag, GameObject* parent) {
    uint32_t index;
    // A freed slot is taken first. ReleaseObject has already given it a new generation, so only a
    // slot added here needs one.
    if (!freeSlots_.empty()) {
        index = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        index = static_cast<uint32_t>(slots_.size());
        slots_.push_back({});
        slots_.back().generation = NextGeneration();
    }
    Slot& slot = slots_[index];
    slot.object = std::make_unique<GameObject>();
    GameObject& o = *slot.object;
    o.name = std::move(name);
    o.tag = std::move(tag);
    o.self_ = ObjectRef{index, slot.generation};
    o.world_ = this;
    o.orderIndex_ = static_cast<uint32_t>(order_.size());
    order_.push_back(&o);
    if (parent) o.SetParent(parent, false);
    // Inside a build bracket the object stays unconstructed, and RunLifecycle ignores it until
    // EndBuild has marked the whole batch.
    if (buildDepth_ > 0) {
        pendingBuild_.push_back(&o);
    } else {
        o.constructed_ = true;
        ActivateSubtree(o);
    }
    return o;
}

ObjectRef World::Instantiate(const Template& t, Vec3 position, float rotationZ,
                             GameObject* parent) {
    // The bracket lets the position and all that the builder adds be in place before Awake runs.
    // Called inside another build, it only nests, and Awake waits for the outer one.
    BeginBuild();
    GameObject& o = CreateObject(t.name, t.tag, parent);
    o.SetPosition(position);
    o.SetRotation(rotationZ);
    if (t.build) t.build(o);
    ObjectRef r = o.ref();
    EndBuild();
    return r;
}

void World::EndBuild() {
    // Only the outermost bracket does the work. An Instantiate inside a scene build goes from
    // depth 2 to 1 and returns here.
    if (--buildDepth_ > 0) return;
    // Finish construction of everything made inside the bracket, then run lifecycle in
    // creation order so that Awake sees every object of the scene or template.
    auto built = std::move(pendingBuild_);
    // The batch now lives in a local list, so an Instantiate called from an Awake below opens a
    // bracket with a list of its own.
    pendingBuild_.clear();
    // All are marked before any is activated, since an Awake may show, hide or extend another
    // object of the same batch.
    for (auto* o : built) o->constructed_ = true;
    for (auto* o : built)
        if (!o->destroyed_ && !o->parent()) ActivateSubtree(*o);
    for (auto* o : built)  // objects parented to an already live object
        if (!o->destroyed_ && o->parent() && o->parent()->constructed_ &&
            std::find(built.begin(), built.end(), o->parent()) == built.end())
            ActivateSubtree(*o);
    for (auto* o : built)
        if (o && !o->destroyed_ && !o->activeInHierarchy_) WakeHiddenStarters(*o);
}

// Covers components that must run although their object is hidden. Their Start is only queued
// here, and RunPendingStarts lets it through because of the same flag.
void World::WakeHiddenStarters(GameObject& o) {
    for (size_t i = 0; i < o.components_.size(); ++i) {
        Component* c = o.components_[i].get();
        if (!c->startsWhileHidden || c->awoken_) continue;
        c->awoken_ = true;
        c->Awake();
        if (o.destroyed_) return;
        if (!c->started_) pendingStart_.push_back(ComponentRef<Component>(c));
    }
}

void World::ActivateSubtree(GameObject& o) {
    bool parentActive = o.parent() ? o.parent()->activeInHierarchy_ : true;
    o.RefreshActive(parentActive);
}

// Brings the components in line with a change of shown state. Awake runs once in a component's
// life, while OnEnable and OnDisable alternate, with `enabledCalled_` recording which came last.
void World::RunLifecycle(GameObject& o, bool nowActive) {
    if (!o.constructed_) return;
    // The size is read anew each turn because Awake or OnEnable may add components.
    for (size_t i = 0; i < o.components_.size(); ++i) {
        Component* c = o.components_[i].get();
        if (nowActive) {
            if (!c->awoken_) {
                c->awoken_ = true;
                c->Awake();
                // Awake may have destroyed or hidden its own object; the rest must then not be
                // enabled.
                if (o.destroyed_ || !o.activeInHierarchy_) return;
            }
            if (c->enabled && !c->enabledCalled_) {
                c->enabledCalled_ = true;
                c->OnEnable();
            }
            // An object hidden and shown again before its Start is queued twice; RunPendingStarts
            // checks `started_`, so Start still runs once.
            if (!c->started_) pendingStart_.push_back(ComponentRef<Component>(c));
        } else {
            // Hiding ends routines for good: showing the object again does not resume them.
            StopRoutines(c);
            if (c->enabledCalled_) {
                c->enabledCalled_ = false;
                c->OnDisable();
            }
        }
    }
}

void World::RegisterComponent(Component* c) {
    // The component remembers its place in both lists, so ReleaseObject can clear the entries
    // without a search. Compact must renumber whenever it moves them.
    c->index_ = static_cast<uint32_t>(components_.size());
    components_.push_back(c);
    auto& same = byClass_[&c->Class()];
    c->classIndex_ = static_cast<uint32_t>(same.size());
    same.push_back(c);
    GameObject& o = c->gameObject();
    // A component added to a live, shown object wakes at once. On an object still being built
    // neither branch runs, and EndBuild wakes it with the rest.
    if (o.constructed_ && o.activeInHierarchy_) {
        c->awoken_ = true;
        c->Awake();
        if (c->enabled && o.activeInHierarchy_) {
            c->enabledCalled_ = true;
            c->OnEnable();
        }
        pendingStart_.push_back(ComponentRef<Component>(c));
    } else if (o.constructed_) {
        WakeHiddenStarters(o);
    }
}

// Only queues the object, so it stays usable for the rest of the frame. A delay counts game time
// and so stands still at time scale 0. Queuing an object twice is harmless, as the second handle
// no longer resolves.
void World::Destroy(ObjectRef object, float delay) {
    if (!Resolve(object)) return;
    if (delay > 0)
        timedDestroy_.push_back({object, Time::time + delay});
    else
        pendingDestroy_.push_back(object);
}

void World::DestroyImmediate(ObjectRef object) {
    GameObject* o = Resolve(object);
    if (!o || o->destroyed_) return;
    // Children first go with their parent.
    auto kids = o->children_;
    for (auto& k : kids) DestroyImmediate(k);
    if (o->activeInHierarchy_) {
        // Cleared first, so OnDisable already sees the object as hidden.
        o->activeInHierarchy_ = false;
        RunLifecycle(*o, false);
    }
    // Set before OnDestroy, so that a call from there to destroy the same object returns at the
    // top.
    o->destroyed_ = true;
    for (auto& c : o->components_) {
        StopRoutines(c.get());
        CancelInvokes(c.get());
        if (c->awoken_) c->OnDestroy();
    }
    if (GameObject* p = o->parent()) {
        auto& pc = p->children_;
        pc.erase(std::remove(pc.begin(), pc.end(), object), pc.end());
    }
    ReleaseObject(*o);
}

// Entries are set to null, not erased: a loop further up the stack may be walking these lists, and
// erasing would shift components past its index.
void World::ReleaseObject(GameObject& o) {
    for (auto& c : o.components_) {
        components_[c->index_] = nullptr;
        byClass_[&c->Class()][c->classIndex_] = nullptr;
    }
    order_[o.orderIndex_] = nullptr;
    for (auto& p : pendingBuild_)
        if (p == &o) p = nullptr;
    needsCompact_ = true;
    Slot& slot = slots_[o.self_.slot];
    // The new generation makes every handle to the old object stale before the slot can be given
    // out again.
    slot.generation = NextGeneration();
    freeSlots_.push_back(o.self_.slot);
    // Comes last, because `o` is the object being freed.
    slot.object.reset();
}

ObjectRef World::FindWithTag(std::string_view tag) const {
    for (auto* o : order_)
        if (o && o->activeInHierarchy_ && o->tag == tag) return o->ref();
    return {};
}

int World::CountWithTag(std::string_view tag) const {
    int n = 0;
    for (auto* o : order_)
        if (o && o->activeInHierarchy_ && o->tag == tag) ++n;
    return n;
}

// With three shown objects of the tag and one of them queued by Destroy, CountWithTag gives 3 and
// this gives 2.
int World::CountStayingWithTag(std::string_view tag) const {
    int n = 0;
    for (auto* o : order_) {
        if (!o || !o->activeInHierarchy_ || o->tag != tag) continue;
        bool going = false;
        for (const ObjectRef& r : pendingDestroy_) going = going || Resolve(r) == o;
        if (!going) ++n;
    }
    return n;
}

// ---- the frame ------------------------------------------------------------------------------

void World::RunPendingStarts() {
    // Start may make new objects, which queue their own Start; run those too.
    for (size_t i = 0; i < pendingStart_.size(); ++i) {
        Component* c = pendingStart_[i].get();
        if (!c || c->started_) continue;
        // A hidden object's components start when it is shown, unless they start hidden.
        if (!c->gameObject().activeInHierarchy() && !c->startsWhileHidden) continue;
        // Set before the call, so a duplicate entry later in the queue is skipped.
        c->started_ = true;
        c->Start();
    }
    // What stays queued belongs to hidden objects, whose Start is still owed.
    pendingStart_.erase(std::remove_if(pendingStart_.begin(), pendingStart_.end(),
                                       [](const ComponentRef<Component>& r) {
                                           Component* c = r.get();
                                           return !c || c->started_;
                                       }),
                        pendingStart_.end());
}

void World::Frame(float realDeltaTime) {
    World* previous = current;
    current = this;
    // Real time is what the clock says; only game time is capped, so that one long frame (a
    // stall, a breakpoint) never moves the game in a single leap.
    const float real = std::max(realDeltaTime, 0.f);
    Time::unscaledDeltaTime = real;
    // A real frame of 0.5 s at scale 1 gives 0.333 s of game time. From an empty accumulator that
    // makes 16 steps of 0.02 s and leaves about 0.013 s for the next frame, while unscaled time
    // moves on by the full 0.5 s.
    Time::deltaTime = std::min(real, Time::kMaxFrameTime) * Time::timeScale;
    Time::time += Time::deltaTime;
    Time::unscaledTime += real;
    ++Time::frameCount;
    const float frameDelta = Time::deltaTime;

    RunPendingStarts();

    // Fixed steps.
    fixedAccumulator_ += frameDelta;
    for (;;) {
        // Read anew for each step, so a FixedUpdate that changes the step length affects the next
        // step.
        float step = std::max(Time::fixedDeltaTime, kMinFixedStep);
        // The small tolerance keeps rounding from delaying a step that is due. It can leave the
        // accumulator a hair below zero.
        if (fixedAccumulator_ + 1e-7 < step) break;
        fixedAccumulator_ -= step;
        ++fixedStepCount_;
        // FixedUpdate and the physics callbacks read the step length as `deltaTime`; the frame's
        // own value is put back after the loop.
        Time::deltaTime = step;
        size_t n = components_.size();
        for (size_t i = 0; i < n; ++i) {
            Component* c = components_[i];
            if (c && c->started_ && c->enabled && c->gameObject().activeInHierarchy_)
                c->FixedUpdate();
        }
        if (physics) physics->Step(step);
        DeliverContacts();
    }
    Time::deltaTime = frameDelta;

    // Objects made during the fixed steps get their Start before the first Update.
    RunPendingStarts();
    size_t n = components_.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = components_[i];
        if (c && c->started_ && c->enabled && c->gameObject().activeInHierarchy_) c->Update();
    }

    ResumeRoutines();
    RunInvokes();

    n = components_.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = components_[i];
        if (c && c->started_ && c->enabled && c->gameObject().activeInHierarchy_) c->LateUpdate();
    }

    EndOfFrame();
    current = previous ? previous : this;
}

float World::fixedStepFraction() const {
    float step = std::max(Time::fixedDeltaTime, kMinFixedStep);
    // The clamp covers an accumulator just below zero and a step length shortened since the last
    // frame.
    return std::clamp(static_cast<float>(fixedAccumulator_ / step), 0.f, 1.f);
}

void World::QueueContact(ObjectRef a, ObjectRef b, bool begin) {
    contacts_.push_back({a, b, begin});
}

void World::DeliverContacts() {
    if (contacts_.empty()) return;
    // Contacts queued by a handler land in the emptied list and wait for the next delivery, so the
    // list being walked does not change.
    delivering_.swap(contacts_);
    for (auto& ct : delivering_) {
        GameObject* a = Resolve(ct.a);
        GameObject* b = Resolve(ct.b);
        if (!a || !b) continue;
        // Whoever is shown when the event is delivered gets it, the other object as argument.
        bool aShown = a->activeInHierarchy_, bShown = b->activeInHierarchy_;
        auto send = [&](ObjectRef self, ObjectRef other) {
            GameObject* s = Resolve(self);
            GameObject* o = Resolve(other);
            if (!s || !o) return;
            for (size_t i = 0; i < s->components_.size(); ++i) {
                // Checked before each component, since the previous handler may have destroyed
                // either object; `s` would then dangle.
                if (!Resolve(self) || !Resolve(other)) return;
                Component* c = s->components_[i].get();
                if (ct.begin)
                    c->OnTriggerEnter2D(*o);
                else
                    c->OnTriggerExit2D(*o);
            }
        };
        if (aShown) send(ct.a, ct.b);
        if (bShown) send(ct.b, ct.a);
    }
    delivering_.clear();
}

// Takes over the coroutine handle, so from here each path must either store it or destroy it.
void World::StartRoutine(Component* owner, Routine routine) {
    Routine::Handle h = routine.Release();
    if (!h) return;
    if (!owner->gameObject().activeInHierarchy()) {  // a hidden object runs no routines
        h.destroy();
        return;
    }
    // Marked as running before the first resume: if the routine stops itself, StopRoutines then
    // only flags it and does not destroy a coroutine that is executing.
    routines_.push_back({h, owner, owner->object(), Time::frameCount, true, false});
    // Kept as an index because the routine may start others and make the vector reallocate.
    size_t index = routines_.size() - 1;
    h.resume();  // runs up to its first wait
    RoutineEntry& e = routines_[index];
    e.running = false;
    e.suspendedFrame = Time::frameCount;
    if (e.dead || h.done()) {
        h.destroy();
        e.handle = {};
        e.dead = true;
    }
}

void World::StopRoutines(Component* owner) {
    for (auto& e : routines_) {
        if (e.owner != owner || e.dead) continue;
        e.dead = true;
        // A running routine is left to the code that resumed it, which sees `dead` and destroys
        // the handle once control returns.
        if (!e.running && e.handle) {
            e.handle.destroy();
            e.handle = {};
        }
    }
}

void World::ResumeRoutines() {
    size_t n = routines_.size();  // routines started during this pass wait for the next frame
    for (size_t i = 0; i < n; ++i) {
        if (routines_[i].dead || !routines_[i].handle) continue;
        // A routine runs at most once per frame here. One started in Update of frame 10 is passed
        // over by that frame's pass and resumes in frame 11 at the earliest.
        if (routines_[i].suspendedFrame >= Time::frameCount) continue;
        auto& p = routines_[i].handle.promise();
        bool due = false;
        switch (p.wait) {
            case Routine::promise_type::Wait::None:
            case Routine::promise_type::Wait::Frame:
                due = true;
                break;
            // Game-time waits stand still while the time scale is 0; real-time waits go on, which
            // suits a paused game.
            case Routine::promise_type::Wait::GameTime:
                due = Time::time + 1e-6 >= p.wakeAt;
                break;
            case Routine::promise_type::Wait::RealTime:
                due = Time::unscaledTime + 1e-6 >= p.wakeAt;
                break;
        }
        if (!due) continue;
        if (!Resolve(routines_[i].object)) {
            routines_[i].dead = true;
            continue;
        }
        routines_[i].running = true;
        Routine::Handle h = routines_[i].handle;
        h.resume();
        RoutineEntry& e = routines_[i];  // the vector may have grown
        e.running = false;
        e.suspendedFrame = Time::frameCount;
        if (e.dead || h.done()) {
            h.destroy();
            e.handle = {};
            e.dead = true;
        }
    }
    routines_.erase(std::remove_if(routines_.begin(), routines_.end(),
                                   [](const RoutineEntry& e) { return e.dead && !e.running; }),
                    routines_.end());
}

// The name is checked now, so the caller learns at once of a method the class does not have.
bool World::Invoke(Component* owner, std::string method, float delay) {
    if (!owner->Class().Method(method)) return false;
    invokes_.push_back({owner, owner->object(), std::move(method), Time::time + delay});
    return true;
}

void World::CancelInvokes(Component* owner) {
    for (auto& e : invokes_)
        if (e.owner == owner) e.owner = nullptr;
}

void World::CancelInvokes(Component* owner, std::string_view method) {
    for (auto& e : invokes_)
        if (e.owner == owner && e.method == method) e.owner = nullptr;
}

void World::RunInvokes() {
    for (size_t i = 0; i < invokes_.size(); ++i) {
        // A copy, because the called method may add delayed calls and reallocate the vector.
        InvokeEntry e = invokes_[i];
        if (!e.owner || !Resolve(e.object)) {
            invokes_[i].owner = nullptr;
            continue;
        }
        if (Time::time + 1e-6 < e.at) continue;
        // Cleared before the call, so a method that schedules itself again adds a fresh entry that
        // this does not wipe out.
        invokes_[i].owner = nullptr;
        if (auto* m = e.owner->Class().Method(e.method)) m->invoke(e.owner, {});
    }
    invokes_.erase(std::remove_if(invokes_.begin(), invokes_.end(),
                                  [](const InvokeEntry& e) { return !e.owner; }),
                   invokes_.end());
}

void World::EndOfFrame() {
    for (auto& t : timedDestroy_)
        if (Time::time + 1e-6 >= t.at) {
            pendingDestroy_.push_back(t.object);
            t.object = {};
        }
    timedDestroy_.erase(
        std::remove_if(timedDestroy_.begin(), timedDestroy_.end(),
                       [](const TimedDestroy& t) { return t.object.generation == 0; }),
        timedDestroy_.end());
    // Moved out first, so an object that OnDestroy passes to Destroy is queued for the next end of
    // frame.
    auto doomed = std::move(pendingDestroy_);
    pendingDestroy_.clear();
    for (auto& r : doomed) DestroyImmediate(r);
    if (needsCompact_) Compact();

    if (asyncLoad_ && asyncScene_) {
        // Progress follows real time, so it climbs in a paused game too. Frames of 0.1 s add about
        // 0.257 each: 0.257, 0.514, 0.771, then 0.9, and the scene switches in that same call.
        asyncLoad_->progress = std::min(
            0.9f, asyncLoad_->progress + 0.9f * Time::unscaledDeltaTime / kAsyncLoadSeconds);
        if (asyncLoad_->progress >= 0.9f && !pendingScene_) pendingScene_ = asyncScene_;
    }
    if (pendingScene_) {
        const SceneDef* def = pendingScene_;
        // The request and the async state are cleared before loading, so a scene change asked for
        // by the new scene's Awake or Start survives until the next end of frame.
        pendingScene_ = nullptr;
        auto async = std::move(asyncLoad_);
        asyncScene_ = nullptr;
        PerformSceneLoad(*def);
        if (async) {
            async->progress = 1;
            async->isDone = true;
        }
    }
}

// Closes the gaps while keeping creation order, then renumbers. It must not run while a loop is
// walking these lists.
void World::Compact() {
    components_.erase(std::remove(components_.begin(), components_.end(), nullptr),
                      components_.end());
    for (size_t i = 0; i < components_.size(); ++i)
        components_[i]->index_ = static_cast<uint32_t>(i);
    for (auto& [cls, list] : byClass_) {
        list.erase(std::remove(list.begin(), list.end(), nullptr), list.end());
        for (size_t i = 0; i < list.size(); ++i) list[i]->classIndex_ = static_cast<uint32_t>(i);
    }
    order_.erase(std::remove(order_.begin(), order_.end(), nullptr), order_.end());
    for (size_t i = 0; i < order_.size(); ++i) order_[i]->orderIndex_ = static_cast<uint32_t>(i);
    needsCompact_ = false;
}

const std::vector<Component*>& World::OfClass(const reflect::ClassDesc& cls) const {
    // Asking for a class with no components yet adds an empty list, which is why the map is
    // mutable. References to map values survive later insertions.
    return byClass_[&cls];
}

// ---- notifications ----------------------------------------------------------------------------

// Every component of a shown object, in creation order (one made meanwhile is not told).
template <class F>
void World::TellShownComponents(F tell) {
    size_t n = components_.size();
    for (size_t i = 0; i < n; ++i)
        if (Component* c = components_[i]; c && c->gameObject().activeInHierarchy_) tell(*c);
}

void World::NotifyFocus(bool focused) {
    Application::isFocused = focused;
    TellShownComponents([focused](Component& c) { c.OnApplicationFocus(focused); });
}

void World::NotifyPause(bool paused) {
    TellShownComponents([paused](Component& c) { c.OnApplicationPause(paused); });
}

void World::NotifyQuit() {
    TellShownComponents([](Component& c) { c.OnApplicationQuit(); });
}

// ---- scenes ---------------------------------------------------------------------------------

void World::RegisterScene(SceneDef def) {
    auto& reg = SceneRegistry();
    // Registering a name again replaces that scene in place, keeping its position in the list.
    for (auto& s : reg)
        if (s.name == def.name) {
            s = std::move(def);
            return;
        }
    reg.push_back(std::move(def));
}

const std::vector<SceneDef>& World::Scenes() {
    return SceneRegistry();
}

const SceneDef* World::FindScene(std::string_view name) {
    for (auto& s : SceneRegistry())
        if (s.name == name) return &s;
    return nullptr;
}

// The result points into the registry's vector, so adding a scene later may invalidate it.
const SceneDef* World::FindScene(int buildIndex) {
    for (auto& s : SceneRegistry())
        if (s.buildIndex == buildIndex) return &s;
    return nullptr;
}

bool World::LoadScene(std::string_view name) {
    const SceneDef* def = FindScene(name);
    if (!def) {
        Debug::Log("Scene '" + std::string(name) + "' couldn't be loaded: it is not in the build");
        return false;
    }
    // Only notes the request; a later one in the same frame replaces it. An unknown name leaves an
    // earlier request standing.
    pendingScene_ = def;
    return true;
}

bool World::LoadScene(int buildIndex) {
    const SceneDef* def = FindScene(buildIndex);
    if (!def) {
        Debug::Log("Scene with build index " + std::to_string(buildIndex) +
                   " couldn't be loaded: it is not in the build");
        return false;
    }
    pendingScene_ = def;
    return true;
}

std::shared_ptr<AsyncLoad> World::LoadSceneAsync(int buildIndex) {
    const SceneDef* def = FindScene(buildIndex);
    auto op = std::make_shared<AsyncLoad>();
    if (!def) {
        Debug::Log("Scene with build index " + std::to_string(buildIndex) +
                   " couldn't be loaded: it is not in the build");
        // Reported as done, so a caller waiting on `isDone` does not wait forever.
        op->isDone = true;
        return op;
    }
    asyncLoad_ = op;
    asyncScene_ = def;
    return op;
}

bool World::LoadSceneNow(std::string_view name) {
    const SceneDef* def = FindScene(name);
    if (!def) return false;
    World* previous = current;
    current = this;
    // Drops an earlier request, which would otherwise replace this scene at the end of the next
    // frame.
    pendingScene_ = nullptr;
    PerformSceneLoad(*def);
    current = previous ? previous : this;
    return true;
}

void World::UnloadScene() {
    World* previous = current;
    current = this;
    // Goes from the newest object to the oldest and picks only roots, since children go with their
    // parent.
    for (size_t i = order_.size(); i-- > 0;) {
        GameObject* o = order_[i];
        if (o && !o->parent()) DestroyImmediate(o->ref());
    }
    for (auto& e : routines_)
        if (e.handle) e.handle.destroy();
    routines_.clear();
    invokes_.clear();
    timedDestroy_.clear();
    pendingDestroy_.clear();
    pendingStart_.clear();
    contacts_.clear();
    // Leaves the lists free of null entries before the next scene fills them.
    Compact();
    if (physics) physics->Reset();
    sceneName_.clear();
    current = previous;
}

void World::PerformSceneLoad(const SceneDef& def) {
    SceneDef copy = def;  // the registry entry outlives this, but keep the builder safe
    UnloadScene();
    current = this;
    // Leftover time from the old scene must not trigger a step in the new one.
    fixedAccumulator_ = 0;
    sceneName_ = copy.name;
    if (beforeSceneBuild) beforeSceneBuild(sceneName_);
    BeginBuild();
    if (copy.build) copy.build(*this);
    EndBuild();
    // Start runs before `onSceneLoaded`, so the callback finds the scene's shown components
    // already started.
    RunPendingStarts();
    if (onSceneLoaded) onSceneLoaded();
}

}  // namespace engine
