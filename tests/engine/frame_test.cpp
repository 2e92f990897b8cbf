// The frame's order and the lifecycle rules that gameplay code relies on.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/time.h"
#include "platform/engine/world.h"
#include "platform/physics/box_collider2d.h"
#include "platform/physics/physics2d.h"
#include "platform/physics/rigidbody2d.h"

using namespace engine;

namespace {

// One list for all recorders, so the order of callbacks can be compared across objects and
// components.
std::vector<std::string> journal;

// Logs each callback as "label.Callback". The label is read when the callback runs, so anything
// logged before a test sets it appears under the default "r".
class Recorder : public Component {
    COMPONENT(Recorder)
public:
    static void Reflect(reflect::Builder<Recorder>& b) {
        b.field("label", &Recorder::label);
        // Invoke and StartCoroutine look these up by their registered names, so the strings here
        // must match the ones in the tests.
        b.method("Ping", &Recorder::Ping).method("Pong", &Recorder::Pong);
        b.routine("Waiter", &Recorder::Waiter);
    }
    std::string label = "r";
    void Awake() override { journal.push_back(label + ".Awake"); }
    void Start() override { journal.push_back(label + ".Start"); }
    void OnEnable() override { journal.push_back(label + ".OnEnable"); }
    void OnDisable() override { journal.push_back(label + ".OnDisable"); }
    void OnDestroy() override { journal.push_back(label + ".OnDestroy"); }
    void Update() override { journal.push_back(label + ".Update"); }
    void FixedUpdate() override { journal.push_back(label + ".FixedUpdate"); }
    void LateUpdate() override { journal.push_back(label + ".LateUpdate"); }
    void OnTriggerEnter2D(GameObject& other) override {
        journal.push_back(label + ".Enter:" + other.name);
    }
    void OnTriggerExit2D(GameObject& other) override {
        journal.push_back(label + ".Exit:" + other.name);
    }
    void Ping() { journal.push_back(label + ".Ping"); }
    void Pong() { journal.push_back(label + ".Pong"); }
    // Leaves one entry per stage: at once, after 0.1 s of game time, and a frame after that.
    Routine Waiter() {
        journal.push_back(label + ".routine-begin");
        co_await WaitForSeconds{0.1f};
        journal.push_back(label + ".routine-after-wait");
        co_await NextFrame{};
        journal.push_back(label + ".routine-end");
    }
};
REGISTER_COMPONENT(Recorder);

Recorder& AddRecorder(GameObject& o, const std::string& label) {
    auto& r = o.AddComponent<Recorder>();
    r.label = label;
    return r;
}

class FrameTest : public ::testing::Test {
protected:
    void SetUp() override {
        journal.clear();
        // These are statics that outlive a test, and some tests leave another time scale behind.
        Time::timeScale = 1;
        Time::fixedDeltaTime = 0.02f;
        world.physics = std::make_unique<physics::Physics2D>(world);
        World::current = &world;
    }
    void TearDown() override {
        // The scene is unloaded while World::current still names this world, and the pointer is
        // cleared before the world itself goes.
        world.UnloadScene();
        World::current = nullptr;
    }
    bool Has(const std::string& e) const {
        return std::find(journal.begin(), journal.end(), e) != journal.end();
    }
    // Gives -1 for an entry that was never written. That sorts before every real index, so an
    // order check means something when its left entry is known to be there.
    int IndexOf(const std::string& e) const {
        auto it = std::find(journal.begin(), journal.end(), e);
        return it == journal.end() ? -1 : static_cast<int>(it - journal.begin());
    }
    World world;
};

TEST_F(FrameTest, CreationThenSceneStartThenFrameOrder) {
    World::RegisterScene({"Order", 90, [](World& w) {
                              auto& a = w.CreateObject("a");
                              a.AddComponent<Recorder>().label = "a";
                              auto& b = w.CreateObject("b");
                              b.AddComponent<Recorder>().label = "b";
                          }});
    ASSERT_TRUE(world.LoadSceneNow("Order"));
    // Every Awake before any Start, and Start before the first frame.
    EXPECT_LT(IndexOf("b.Awake"), IndexOf("a.Start"));
    EXPECT_EQ(IndexOf("a.Update"), -1);
    journal.clear();
    // The frame is as long as fixedDeltaTime, so it holds exactly one fixed step.
    world.Frame(0.02f);
    // Each phase covers all objects, in creation order, before the next phase begins. Start is not
    // in the list because loading the scene already ran it.
    std::vector<std::string> expected = {"a.FixedUpdate", "b.FixedUpdate", "a.Update",
                                         "b.Update",      "a.LateUpdate",  "b.LateUpdate"};
    EXPECT_EQ(journal, expected);
}

TEST_F(FrameTest, HiddenObjectGetsNothingAndAwakesWhenFirstShown) {
    auto& o = world.CreateObject("hidden");
    // The open build holds callbacks back, so the object is already hidden when Awake would have
    // come.
    world.BeginBuild();
    o.SetActive(false);
    AddRecorder(o, "h");
    world.EndBuild();
    world.Frame(0.02f);
    EXPECT_TRUE(journal.empty());
    o.SetActive(true);
    // Showing the object runs Awake and OnEnable on the spot; Start waits for the next frame,
    // ahead of Update.
    EXPECT_TRUE(Has("h.Awake"));
    EXPECT_TRUE(Has("h.OnEnable"));
    world.Frame(0.02f);
    EXPECT_LT(IndexOf("h.Start"), IndexOf("h.Update"));
}

// A component that must be ready before its object is first shown.
class EarlyRecorder : public Recorder {
    COMPONENT(EarlyRecorder)
public:
    static void Reflect(reflect::Builder<EarlyRecorder>&) {}
    EarlyRecorder() {
        // Set in the constructor so that the flag is in place before the engine decides whether to
        // wake the component.
        startsWhileHidden = true;
        label = "early";
    }
};
REGISTER_COMPONENT(EarlyRecorder);

TEST_F(FrameTest, ComponentThatStartsWhileHiddenTakesPartInSceneStart) {
    World::RegisterScene({"HiddenStart", 93, [](World& w) {
                              auto& panel = w.CreateObject("panel");
                              auto& button = w.CreateObject("button", "Untagged", &panel);
                              button.AddComponent<EarlyRecorder>();
                              // A plain recorder on the same button serves as the comparison: the
                              // two differ in startsWhileHidden, so a difference in their entries
                              // comes from the flag.
                              AddRecorder(button, "plain");
                              // The button is hidden through its parent, not by its own switch.
                              panel.SetActive(false);
                          }});
    ASSERT_TRUE(world.LoadSceneNow("HiddenStart"));
    EXPECT_TRUE(Has("early.Awake"));
    EXPECT_TRUE(Has("early.Start"));
    // Awake and Start come early, but OnEnable still waits until the object is really shown.
    EXPECT_FALSE(Has("early.OnEnable"));
    EXPECT_FALSE(Has("plain.Awake"));
    // Hidden, it still gets no per-frame work.
    journal.clear();
    world.Frame(0.02f);
    EXPECT_TRUE(journal.empty());
    // Shown, it is enabled and runs its frames without a second Awake or Start.
    GameObject* panel = nullptr;
    // The builder's references are gone by now, so the panel is found by name. Entries in the list
    // can be null.
    for (auto* o : world.objects())
        if (o && o->name == "panel") panel = o;
    ASSERT_NE(panel, nullptr);
    panel->SetActive(true);
    world.Frame(0.02f);
    EXPECT_TRUE(Has("early.OnEnable"));
    EXPECT_TRUE(Has("early.Update"));
    EXPECT_TRUE(Has("plain.Start"));
    // The journal was cleared after the load, so an entry here would be a second call.
    EXPECT_FALSE(Has("early.Awake"));
    EXPECT_FALSE(Has("early.Start"));
}

TEST_F(FrameTest, ComponentThatStartsWhileHiddenStartsWhenAddedToAHiddenObject) {
    auto& o = world.CreateObject("hidden");
    o.SetActive(false);
    o.AddComponent<EarlyRecorder>();
    // Awake runs as part of adding the component; Start needs a frame, even though the object
    // stays hidden.
    EXPECT_TRUE(Has("early.Awake"));
    world.Frame(0.02f);
    EXPECT_TRUE(Has("early.Start"));
    EXPECT_FALSE(Has("early.Update"));
}

TEST_F(FrameTest, HidingParentHidesChildren) {
    auto& parent = world.CreateObject("p");
    auto& child = world.CreateObject("c", "Untagged", &parent);
    AddRecorder(child, "c");
    parent.SetActive(false);
    EXPECT_FALSE(child.activeInHierarchy());
    // The child's own switch is untouched; it is the parent that hides it.
    EXPECT_TRUE(child.activeSelf());
    EXPECT_TRUE(Has("c.OnDisable"));
    journal.clear();
    world.Frame(0.02f);
    EXPECT_TRUE(journal.empty());
    // The child carries this tag, but the search passes over hidden objects.
    EXPECT_FALSE(FindWithTag("Untagged") == child.ref());
}

TEST_F(FrameTest, RoutinesRunAfterUpdateAndStopWithTheirObject) {
    auto& o = world.CreateObject("o");
    auto& r = AddRecorder(o, "r");
    world.Frame(0.02f);
    journal.clear();
    ASSERT_TRUE(r.StartCoroutine("Waiter"));
    EXPECT_EQ(journal.back(), "r.routine-begin");  // runs at once up to its first wait
    journal.clear();
    for (int i = 0; i < 5; ++i) world.Frame(0.02f);  // 0.1 s of game time
    // In the frame it wakes, the routine resumes after Update and before LateUpdate.
    int woke = IndexOf("r.routine-after-wait");
    // An ASSERT, because a result of -1 would make the lines below index outside the journal. The
    // two entries before it are the frame's FixedUpdate and Update.
    ASSERT_GE(woke, 2);
    EXPECT_EQ(journal[woke - 1], "r.Update");
    EXPECT_EQ(journal[woke + 1], "r.LateUpdate");
    journal.clear();

    // A second routine, stopped by hiding the object, never resumes.
    r.StartCoroutine("Waiter");
    // Hiding ends both routines for good, and showing the object again doesn't revive them: the
    // first was waiting for its next frame, the second for its 0.1 s.
    o.SetActive(false);
    o.SetActive(true);
    journal.clear();
    // 0.4 s of game time, four times the wait, so a routine still alive would have shown itself.
    for (int i = 0; i < 20; ++i) world.Frame(0.02f);
    EXPECT_FALSE(Has("r.routine-after-wait"));
    // The first routine's last step was also lost with the hide.
    EXPECT_FALSE(Has("r.routine-end"));
}

TEST_F(FrameTest, WaitsStretchWithTheTimeScale) {
    auto& o = world.CreateObject("o");
    auto& r = AddRecorder(o, "r");
    r.StartCoroutine("Waiter");
    Time::timeScale = 0;
    // A full second of real time, but no game time passes at scale 0.
    for (int i = 0; i < 50; ++i) world.Frame(0.02f);
    EXPECT_FALSE(Has("r.routine-after-wait"));
    Time::timeScale = 0.5f;
    // At half scale a frame adds 0.01 s, so nine make 0.09 s, just short of the 0.1 s wait. The
    // two frames after that bring it to 0.11 s, which leaves room for rounding.
    for (int i = 0; i < 9; ++i) world.Frame(0.02f);
    EXPECT_FALSE(Has("r.routine-after-wait"));
    world.Frame(0.02f);
    world.Frame(0.02f);
    EXPECT_TRUE(Has("r.routine-after-wait"));
}

TEST_F(FrameTest, DestroyTakesEffectAtEndOfFrameAndHandlesGoEmpty) {
    auto& o = world.CreateObject("o");
    AddRecorder(o, "r");
    ObjectRef ref = o.ref();
    world.Frame(0.02f);
    Destroy(ref);
    // A handle tests true while its object exists, and a destroyed object exists until the frame
    // ends.
    EXPECT_TRUE(ref);  // still there until the end of the frame
    world.Frame(0.02f);
    EXPECT_FALSE(ref);
    EXPECT_TRUE(Has("r.OnDestroy"));
    // A new object in the reused slot is not reached through the old handle.
    auto& fresh = world.CreateObject("fresh");
    EXPECT_FALSE(ref);
    EXPECT_TRUE(fresh.ref());
}

TEST_F(FrameTest, DelayedDestroyAndDelayedCallUseGameTime) {
    auto& o = world.CreateObject("o");
    auto& r = AddRecorder(o, "r");
    ObjectRef ref = o.ref();
    ASSERT_TRUE(r.Invoke("Ping", 0.05f));
    // An unregistered name is refused at the call, not when the delay runs out.
    EXPECT_FALSE(r.Invoke("NoSuchMethod", 0.05f));
    // In frames of 0.02 s, the call at 0.05 s is due in the third frame (0.06 s) and the
    // destruction at 0.1 s by the fifth.
    Destroy(ref, 0.1f);
    world.Frame(0.02f);
    world.Frame(0.02f);
    EXPECT_FALSE(Has("r.Ping"));
    world.Frame(0.02f);
    EXPECT_TRUE(Has("r.Ping"));
    EXPECT_TRUE(ref);
    world.Frame(0.02f);
    world.Frame(0.02f);
    EXPECT_FALSE(ref);
}

TEST_F(FrameTest, DelayedCallsAreCalledOffByNameOrAllAtOnce) {
    auto& o = world.CreateObject("o");
    auto& r = AddRecorder(o, "r");
    auto& other = AddRecorder(world.CreateObject("other"), "other");
    // A delay of 0.03 s falls due in the second frame, at 0.04 s.
    ASSERT_TRUE(r.Invoke("Ping", 0.03f));
    ASSERT_TRUE(r.Invoke("Pong", 0.03f));
    ASSERT_TRUE(other.Invoke("Ping", 0.03f));
    r.CancelInvoke("Ping");
    world.Frame(0.02f);
    world.Frame(0.02f);
    EXPECT_FALSE(Has("r.Ping"));
    EXPECT_TRUE(Has("r.Pong"));
    EXPECT_TRUE(Has("other.Ping"));  // another component's call of the same name stays
    journal.clear();
    ASSERT_TRUE(r.Invoke("Ping", 0.03f));
    ASSERT_TRUE(r.Invoke("Pong", 0.03f));
    // Without a name, all of this component's pending calls are dropped.
    r.CancelInvoke();
    world.Frame(0.02f);
    world.Frame(0.02f);
    EXPECT_FALSE(Has("r.Ping"));
    EXPECT_FALSE(Has("r.Pong"));
}

TEST_F(FrameTest, ContactsArriveBeforeUpdateAndEndWhenHidden) {
    auto& a = world.CreateObject("a");
    AddRecorder(a, "a");
    auto& rb = a.AddComponent<physics::Rigidbody2D>();
    // Without gravity a stays where it is, so the contact depends on moving b alone.
    rb.gravityScale = 0;
    a.AddComponent<physics::BoxCollider2D>();
    auto& b = world.CreateObject("b");
    AddRecorder(b, "b");
    // b has a collider but no body; one body in the pair is enough for both sides to be told.
    b.AddComponent<physics::BoxCollider2D>();
    // Out of reach for the first frame, so the contact can be timed to the second, when b is put
    // at 0.5 and the boxes overlap.
    b.SetPosition({5, 0, 0});
    world.Frame(0.02f);
    journal.clear();
    b.SetPosition({0.5f, 0, 0});
    world.Frame(0.02f);
    ASSERT_TRUE(Has("a.Enter:b"));
    ASSERT_TRUE(Has("b.Enter:a"));
    // Contacts come out of the fixed step, so Update sees their effects in the same frame.
    EXPECT_LT(IndexOf("a.Enter:b"), IndexOf("a.Update"));
    journal.clear();
    // Hiding b ends the contact: a (still shown) hears of it after the next step; b does not.
    b.SetActive(false);
    world.Frame(0.02f);
    EXPECT_TRUE(Has("a.Exit:b"));
    EXPECT_FALSE(Has("b.Exit:a"));
}

TEST_F(FrameTest, GameTimeIsCappedAndScaledRealTimeIsWhatTheClockSays) {
    Time::timeScale = 0.5f;
    // The clocks are statics that run on from test to test, so differences are compared and not
    // absolute times.
    double before = Time::time, realBefore = Time::unscaledTime;
    world.Frame(2.0f);
    EXPECT_NEAR(Time::unscaledDeltaTime, 2.f, 1e-6);
    EXPECT_NEAR(Time::unscaledTime - realBefore, 2.0, 1e-6);
    // The 2 s frame counts as 1/3 s of game time, and the time scale of 0.5 makes that 1/6 s. Real
    // time keeps the full 2 s.
    EXPECT_NEAR(Time::deltaTime, 1.f / 6.f, 1e-6);
    EXPECT_NEAR(Time::time - before, 1.0 / 6.0, 1e-6);
    // A clock that steps back gives a frame of no time at all.
    world.Frame(-1.f);
    EXPECT_EQ(Time::unscaledDeltaTime, 0);
    EXPECT_EQ(Time::deltaTime, 0);
}

TEST_F(FrameTest, RealTimeWaitsWakeAfterALongFrame) {
    auto& o = world.CreateObject("o");
    auto& r = AddRecorder(o, "o");
    world.Frame(0.02f);
    // The lambda captures nothing and must stay so: the closure is a temporary that is gone by the
    // time the coroutine resumes. The journal is a global, so it can still be reached.
    r.StartCoroutine([]() -> Routine {
        co_await WaitForSecondsRealtime{1.f};
        journal.push_back("woke");
    }());
    // Game time is capped for such a frame and would fall short of 1 s; a real-time wait counts
    // the whole 1.5 s.
    world.Frame(1.5f);  // one stalled frame covers the whole real-time wait
    EXPECT_TRUE(Has("woke"));
}

TEST_F(FrameTest, SceneChangeAtEndOfFrame) {
    World::RegisterScene({"One", 91, [](World& w) { AddRecorder(w.CreateObject("one"), "one"); }});
    World::RegisterScene({"Two", 92, [](World& w) { AddRecorder(w.CreateObject("two"), "two"); }});
    world.LoadSceneNow("One");
    journal.clear();
    // This just books the change; the current scene stays until the frame ends.
    ASSERT_TRUE(world.LoadScene("Two"));
    EXPECT_EQ(world.sceneName(), "One");
    world.Frame(0.02f);
    EXPECT_EQ(world.sceneName(), "Two");
    EXPECT_TRUE(Has("one.LateUpdate"));  // the old scene finished its frame
    // The old scene is torn down completely before the new one wakes.
    EXPECT_LT(IndexOf("one.OnDestroy"), IndexOf("two.Awake"));
    EXPECT_FALSE(world.LoadScene("Missing"));
}

TEST_F(FrameTest, ParentTransformComposes) {
    auto& p = world.CreateObject("p");
    auto& c = world.CreateObject("c", "Untagged", &p);
    c.SetLocalPosition({1, 0, 0});
    p.SetPosition({2, 3, 0});
    p.SetRotation(90);
    // The local offset (1, 0) turned by 90 degrees is (0, 1), and adding the parent's (2, 3) gives
    // (2, 4).
    Vec3 w = c.position();
    EXPECT_NEAR(w.x, 2.f, 1e-5);
    EXPECT_NEAR(w.y, 4.f, 1e-5);
    // Sets the world position even on a child: the parent's move and turn are undone first, which
    // here takes a local offset of (-3, 2).
    c.SetPosition({0, 0, 0});
    EXPECT_NEAR(c.position().x, 0.f, 1e-5);
    EXPECT_NEAR(c.position().y, 0.f, 1e-5);
}

}  // namespace

namespace {

TEST_F(FrameTest, DestroyedBodyEndsItsContactsWithoutReachingTheDeadObject) {
    auto& a = world.CreateObject("a");
    AddRecorder(a, "a");
    a.AddComponent<physics::Rigidbody2D>().gravityScale = 0;
    a.AddComponent<physics::BoxCollider2D>();
    auto& b = world.CreateObject("b");
    AddRecorder(b, "b");
    b.AddComponent<physics::BoxCollider2D>();
    // Neither object has been moved, so the boxes overlap from the first step.
    world.Frame(0.02f);
    ASSERT_TRUE(Has("a.Enter:b"));
    journal.clear();
    // Unlike hiding b, which sends a an Exit, destroying it leaves no object to pass to the
    // callback.
    Destroy(b.ref());
    world.Frame(0.02f);             // destroyed at the end of this frame
    world.Frame(0.02f);             // the ended contact is delivered after the next step
    EXPECT_FALSE(Has("a.Exit:b"));  // nothing to hand over: the other object is gone
    EXPECT_TRUE(Has("b.OnDestroy"));
    EXPECT_TRUE(Has("a.Update"));
}

TEST_F(FrameTest, ObjectsMadeInOneBuildAwakeAfterTheWholeBuild) {
    world.BeginBuild();
    auto& first = world.CreateObject("first");
    AddRecorder(first, "first");
    auto& second = world.CreateObject("second");
    AddRecorder(second, "second");
    EXPECT_TRUE(journal.empty());  // nothing runs while the build is open
    world.EndBuild();
    // Awake follows the order of creation. The labels were set during the build, so these entries
    // carry them.
    EXPECT_LT(IndexOf("first.Awake"), IndexOf("second.Awake"));
}

}  // namespace

namespace {

// Uses no fixture, since it needs two worlds, one after the other, and sets World::current itself.
TEST(WorldHandles, AHandleFromAnEarlierWorldNamesNothingInALaterOne) {
    // Declared outside the block so that the handle outlives the world it came from.
    ObjectRef old;
    {
        World first;
        World::current = &first;
        old = first.CreateObject("old").ref();
        World::current = nullptr;
    }
    World second;
    World::current = &second;
    // This is the first object of its world, as the old one was of its own, so a handle that went
    // by slot alone could take it for the old object.
    second.CreateObject("new");
    EXPECT_FALSE(old);
    World::current = nullptr;
}

}  // namespace
