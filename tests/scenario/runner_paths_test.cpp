// Paths through the field registry: shared and instance fields, lists, records, references,
// object properties and platform values, read with `expect` and written with `set`.
#include <gtest/gtest.h>

#include "tests/scenario/fixture.h"

namespace {

using fixture::Play;

// List indexes start at 0, so ammo.2 is the third entry, 30, and vectors and fixed arrays are read
// the same way. An enumeration compares by name or by number: Calm is also 0. The 7 in
// slots.1.level comes from the scene, since a new Slot has level 1.
TEST(ScenarioPaths, ReadsEveryKindOfField) {
    auto r = Play(R"(
load ScenarioFixture
expect Ship.lives == 3
expect Ship.alarm == false
expect Ship.fleetMood == Calm
# instance fields come from the first shown Ship, not the hidden one made before it
expect Ship.callsign == "red"
expect Ship.speed == 2.5
expect Ship.mood == Calm
expect Ship.mood == 0
expect Ship.ammo.count == 3
expect Ship.ammo.2 == 30
expect Ship.wings.1 == 0.75
expect Ship.slot.level == 1
expect Ship.slot.label == "slot"
expect Ship.slots.1.level == 7
expect Ship.offset.z == 3
expect Ship.turret.shots == 0
expect Ship.drops.count == 1
)");
    EXPECT_EQ(r.code, 0) << r.err;
}

// When the path reaches an object, the next word can be one of its properties or the class of a
// component on it: panel.fill and panel.Image.fillAmount read the same 0.25. A component reference
// leads on to its object as well, so Ship.turret.name is "Ship", because the turret sits on the
// ship's own object.
TEST(ScenarioPaths, ReadsObjectProperties) {
    auto r = Play(R"(
load ScenarioFixture
# a component class alone stands for its object
expect Ship.x == 0
expect Ship.y == -2
expect Ship.active == true
expect Ship.name == "Ship"
expect Ship.tag == "Player"
expect Ship.panel.fill == 0.25
expect Ship.panel.color == 1,0.5,0,1
expect Ship.panel.text == "Hello"
expect Ship.panel.x == 40
expect Ship.panel.y == -60
expect Ship.slot.holder.interactable == true
expect Ship.slots.1.holder.value == 3
expect Ship.slots.1.holder.max == 10
expect Ship.turret.name == "Ship"
expect AudioSource.volume == 0.6
expect AudioSource.playing == false
expect Ship.panel.Image.fillAmount == 0.25
)");
    EXPECT_EQ(r.code, 0) << r.err;
}

// Platform values can be read before a scene is loaded. The screen command takes effect at once,
// without a load or a frame in between.
TEST(ScenarioPaths, ReadsPlatformValues) {
    auto r = Play(R"(
expect Scene.name == ""
expect Time.timeScale == 1
expect Time.fixedDeltaTime == 0.02
expect Time.frameCount == 0
expect Application.targetFrameRate == -1
expect Screen.width == 1080
expect Screen.height == 1920
expect Device.vibrations == 0
expect Device.openedURL == ""
screen 720 1280
expect Screen.width == 720
expect Screen.height == 1280
load ScenarioFixture
expect Scene.name == "ScenarioFixture"
)");
    EXPECT_EQ(r.code, 0) << r.err;
}

// Ship.lives is shared, so it can be set before the load and is still 5 after it. Instance fields
// have to be set after the load, which creates the ships that hold them. The first group is read
// back only when all its writes are done, so a write that spoiled a neighbouring field would show
// up. A timeScale of 0 is accepted, unlike a fixedDeltaTime of 0.
TEST(ScenarioPaths, WritesFieldsAndProperties) {
    auto r = Play(R"(
set Ship.lives 5
load ScenarioFixture
expect Ship.lives == 5
set Ship.alarm true
set Ship.fleetMood Sleepy
set Ship.callsign "blue leader"
set Ship.speed -1.5
set Ship.hits 4
set Ship.mood Angry
set Ship.ammo.0 99
set Ship.slot.label "front"
set Ship.slots.1.level 8
set Ship.offset.x 7
set Ship.turret.shots 2
expect Ship.alarm == true
expect Ship.fleetMood == Sleepy
expect Ship.callsign == "blue leader"
expect Ship.speed == -1.5
expect Ship.hits == 4
expect Ship.mood == Angry
expect Ship.ammo.0 == 99
expect Ship.slot.label == "front"
expect Ship.slots.1.level == 8
expect Ship.offset.x == 7
expect Ship.turret.shots == 2
set Ship.panel.text "Bye"
expect Ship.panel.text == "Bye"
set Ship.panel.x 12
expect Ship.panel.x == 12
set Ship.slot.holder.interactable false
expect Ship.slot.holder.interactable == false
set Time.timeScale 0
expect Time.timeScale == 0
set Application.targetFrameRate 60
expect Application.targetFrameRate == 60
)");
    EXPECT_EQ(r.code, 0) << r.err;
}

// The component is looked up again on each line, so a set can change what the next line refers to.
// Hiding the red ship makes Ship mean the ghost; "set Ship.activeSelf true" then shows the ghost,
// not the red ship that the line before it hid. Scripts that hide an object must expect its path
// to lead elsewhere afterwards.
TEST(ScenarioPaths, InstanceFieldsFollowTheFirstShownComponent) {
    auto r = Play(R"(
load ScenarioFixture
expect Ship.callsign == "red"
set Ship.active false
# no Ship is shown now: the first one in creation order, the hidden ghost
expect Ship.callsign == "ghost"
expect Ship.active == false
expect Ship.activeSelf == false
set Ship.activeSelf true
# the ghost is shown and comes first
expect Ship.callsign == "ghost"
expect Ship.active == true
)");
    EXPECT_EQ(r.code, 0) << r.err;
}

// A word after an object that is neither a property nor a component is looked up among the names
// of the objects below it. Shown objects are preferred to hidden ones, and a name found nowhere
// ends with 2.
TEST(ScenarioPaths, AnObjectNamesTheObjectsBelowIt) {
    auto r = Play(R"(
load ScenarioFixture
expect Ship.panel.Label.text == "Hello"
expect Ship.panel.Label.name == "Label"
set Ship.panel.Label.activeSelf false
# a hidden one is still found when no shown one has the name
expect Ship.panel.Label.activeSelf == false
)");
    EXPECT_EQ(r.code, 0) << r.err;
    auto missing = Play("load ScenarioFixture\nexpect Ship.panel.Nobody.active == true\n");
    EXPECT_EQ(missing.code, 2);
    EXPECT_NE(missing.err.find("nor the name of an object below it"), std::string::npos)
        << missing.err;
}

// Without this reset, the tests would depend on their order: the 5 that another test stores in
// Ship.lives would break the ones that expect 3. The values are put back when a run starts, not
// when it ends, so C++ code can still read them after Play returns.
TEST(ScenarioPaths, EachScenarioStartsFromTheSharedFieldsFirstValues) {
    // The registry puts back every shared field, of every kind, that an earlier run changed.
    auto changed = Play(R"(
set Ship.lives 9
set Ship.alarm true
set Ship.fleetMood Angry
set Ship.told "quit"
)");
    // Stops the test here if the changes failed, since the second run would then find the first
    // values without any reset.
    ASSERT_EQ(changed.code, 0) << changed.err;
    auto fresh = Play(R"(
expect Ship.lives == 3
expect Ship.alarm == false
expect Ship.fleetMood == Calm
expect Ship.told == ""
)");
    EXPECT_EQ(fresh.code, 0) << fresh.err;
}

// The ship starts at y -2 and meets something at 4. The second frame is needed for the contact to
// be noticed, and the last line checks that the body hasn't pulled the object back to its old
// place.
TEST(ScenarioPaths, MovingAnObjectMovesItsBody) {
    auto r = Play(R"(
load ScenarioFixture
frame
expect Ship.contacts == 0
set Ship.y 4
frame
expect Ship.contacts == 1
expect Ship.y == 4
)");
    EXPECT_EQ(r.code, 0) << r.err;
}

// These lines end with 2 because there is nothing to compare or write, as opposed to a comparison
// that turns out false. Values count too: "many" against a number and "Furious" against a mood are
// refused before any comparison. A set is also held to the type and range of its target, so 1.5 is
// refused for an int and 0 for fixedDeltaTime.
TEST(ScenarioPaths, UnresolvablePathsExitWithTwoAndSayWhy) {
    struct Case {
        const char* line;
        const char* why;
    };
    const Case cases[] = {
        {"expect Nobody.x == 1", "no component class or platform value named 'Nobody'"},
        {"expect Ship.nosuch == 1", "'nosuch' is not a property of an object (Ship)"},
        {"expect Ship.ammo.3 == 1", "index 3 is out of range: Ship.ammo has 3 entries"},
        {"expect Ship.ammo.first == 1", "Ship.ammo is a list"},
        {"expect Ship.ammo == 1", "Ship.ammo is a list: use an index or .count"},
        {"expect Ship.slot == 1", "Ship.slot is a record"},
        {"expect Ship.slot.nosuch == 1", "'nosuch' is not a field of Ship.slot"},
        {"expect Ship.nothing.active == true", "Ship.nothing refers to no object"},
        {"expect Ship.panel == 1", "names an object"},
        {"expect Ship.turret.fill == 1", "Ship.turret has no image"},
        {"expect Ship.speed.x == 1", "Ship.speed is a number and has no 'x'"},
        {"expect Time.nosuch == 1", "no platform value Time.nosuch"},
        {"expect Ship..x == 1", "is not a path"},
        {"expect Ship.hits == many", "expected a number to compare with"},
        {"expect Ship.mood == Furious", "no enumeration value named Furious"},
        {"expect Ship.armed < true", "can only be compared with == or !="},
        {"expect Ship.hits ~ 1", "'~' is not a comparison"},
        {"set Ship.hits 1.5", "expected a whole number"},
        {"set Ship.armed yes", "expected true or false"},
        {"set Ship.mood Furious", "no enumeration value named Furious"},
        {"set Ship.panel.fill 1", "cannot be set"},
        {"set Ship.panel 1", "names an object"},
        {"set Device.vibrations 3", "cannot be set"},
        {"set Time.frameCount 3.5", "expected a whole number from 0"},
        {"set Time.fixedDeltaTime 0", "from 0.001 to 1"},
        {"set Ship.bullet 1", "a template cannot be set"},
    };
    for (auto& c : cases) {
        auto r = Play(std::string("load ScenarioFixture\n") + c.line + "\n");
        EXPECT_EQ(r.code, 2) << c.line;
        EXPECT_NE(r.err.find("test.scn:2: "), std::string::npos) << r.err;
        EXPECT_NE(r.err.find(c.why), std::string::npos) << c.line << "\n  got: " << r.err;
    }
}

TEST(ScenarioPaths, InstanceFieldsNeedALoadedScene) {
    auto r = Play("expect Ship.callsign == \"red\"\n");
    EXPECT_EQ(r.code, 2);
    EXPECT_EQ(r.err, "test.scn:1: there is no Ship in the loaded scene\n");
    // A shared field belongs to the class, not to a ship, so it can be written and read with no
    // scene loaded.
    EXPECT_EQ(Play("set Ship.lives 9\nexpect Ship.lives == 9\n").code, 0);
}

TEST(ScenarioPaths, PrintShowsValues) {
    auto r = Play(R"(
load ScenarioFixture
print Ship.callsign
print Ship.speed
print Ship.mood
print Ship.ammo
print Ship.panel
print Ship.bullet
print Ship.slot
)");
    EXPECT_EQ(r.code, 0) << r.err;
    // The whole output is compared, so print may write nothing beyond one line for each path. A
    // list shows only its length, while a record is opened up to its fields; a reference shows the
    // object's name and whether it is shown.
    EXPECT_EQ(r.out,
              "Ship.callsign = \"red\"\n"
              "Ship.speed = 2.5\n"
              "Ship.mood = Calm\n"
              "Ship.ammo = list of 3\n"
              "Ship.panel = object \"Panel\" (shown)\n"
              "Ship.bullet = template \"Bullet\"\n"
              "Ship.slot = {level = 1, label = \"slot\", holder = object \"Button\" (shown)}\n");
}

}  // namespace
