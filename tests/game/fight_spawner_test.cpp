// The spawner's seven slots: which count in each state of the game, the pair of slot 4,
// first delays of 0 or less, and the column range of each slot.
#include <array>
#include <map>
#include <set>

#include "fight/enemy.h"
#include "tests/game/fight_test_world.h"

namespace {

// Each template carries its index in both strings ("T0" to "T7") and has no build step, so a test
// can tell by tag alone which slot made an object.
std::array<engine::Template, 8> MakeTemplates() {
    std::array<engine::Template, 8> t;
    for (size_t i = 0; i < t.size(); ++i)
        t[i] = {"T" + std::to_string(i), "T" + std::to_string(i), {}};
    return t;
}
// Kept for the whole program because the spawner holds plain pointers to these entries.
const std::array<engine::Template, 8> templates = MakeTemplates();

class SpawnerTest : public FightWorld {
protected:
    // Five enemy slots take six templates, since slot 4 sends both T4 and T5; T6 and T7 are the
    // two pickups.
    Enemy& MakeSpawner() {
        auto& s = world.CreateObject("Spawner").AddComponent<Enemy>();
        for (size_t i = 0; i < 6; ++i) s.enemyTemplates[i] = &templates[i];
        s.HealthPowerUP = &templates[6];
        s.PowerupShoot = &templates[7];
        return s;
    }
};

enum class State { Between, MiniBossFight, BossFight, GameOver };

TEST_F(SpawnerTest, SlotsCountOnlyInTheirStates) {
    struct Case {
        State state;
        std::array<bool, 7> counts;  // enemy slots 0..4, pickups 0..1
    };
    const Case cases[] = {
        {State::Between, {true, true, true, true, true, true, true}},
        {State::MiniBossFight, {false, false, false, false, true, true, true}},
        {State::BossFight, {false, false, false, false, false, true, true}},
        {State::GameOver, {false, false, false, false, false, false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.state));
        Enemy& s = MakeSpawner();
        s.SpawnSpeed = {5, 5, 5, 5, 5};
        s.powerups = {5, 5};
        // The flags read the other way round: true means no such fight is on. All three are set on
        // each pass, so no state leaks from the case before.
        MiniBoss::MinibossIsdead = c.state != State::MiniBossFight;
        BossFight::bossIsdead = c.state != State::BossFight;
        GameManager::gameover = c.state == State::GameOver;
        // One frame of 0.25 s takes a counting slot from 5 to 4.75 and leaves a frozen one at 5;
        // no slot comes near firing.
        Frames(1, 0.25f);
        for (size_t k = 0; k < 5; ++k)
            EXPECT_FLOAT_EQ(s.SpawnSpeed[k], c.counts[k] ? 4.75f : 5.f) << "enemy slot " << k;
        for (size_t k = 0; k < 2; ++k)
            EXPECT_FLOAT_EQ(s.powerups[k], c.counts[5 + k] ? 4.75f : 5.f) << "pickup slot " << k;
        // Removed at once, so that the next case runs with a single spawner.
        engine::DestroyImmediate(s.object());
    }
}

TEST_F(SpawnerTest, FrozenSlotWithSpentCountdownStillFires) {
    // The countdown is tested whether or not it counted: a configured delay of 0 or less fires
    // in the first frame even during a fight, and a reload of 0 fires every frame.
    Enemy& s = MakeSpawner();
    // Only slot 0 is spent; the delays of 100 cannot run out within three frames.
    s.SpawnSpeed = {0, 100, 100, 100, 100};
    s.SetSpawnSpeed = {0, 100, 100, 100, 100};
    s.powerups = {100, 100};
    MiniBoss::MinibossIsdead = false;
    Frames(3);
    EXPECT_EQ(world.CountWithTag("T0"), 3);
}

TEST_F(SpawnerTest, SlotFourMakesItsPairInOneFrameAndPickupsUseTheirTemplates) {
    Enemy& s = MakeSpawner();
    // 0.01 is shorter than one frame, so slot 4 and both pickups fire in the first.
    s.SpawnSpeed = {100, 100, 100, 100, 0.01f};
    s.SetSpawnSpeed = {100, 100, 100, 100, 100};
    s.powerups = {0.01f, 0.01f};
    s.powerupspeed = {100, 100};
    MiniBoss::MinibossIsdead = false;  // slot 4 keeps sending its pair during a mini-boss fight
    Frames(1);
    EXPECT_EQ(world.CountWithTag("T4"), 1);
    EXPECT_EQ(world.CountWithTag("T5"), 1);
    EXPECT_EQ(world.CountWithTag("T6"), 1);
    EXPECT_EQ(world.CountWithTag("T7"), 1);
    // The reload replaces the countdown and does not add to the overshoot, which would leave
    // slightly less than 100.
    EXPECT_FLOAT_EQ(s.SpawnSpeed[4], 100);
    for (auto* o : world.objects())
        if (o && o->tag.size() == 2 && o->tag[0] == 'T') {
            EXPECT_FLOAT_EQ(o->position().y, 5);
            EXPECT_FLOAT_EQ(o->position().z, 5);
        }
}

TEST_F(SpawnerTest, EachSlotUsesItsOwnColumns) {
    Enemy& s = MakeSpawner();
    // With every delay and reload at zero, each slot fires in every frame. The seed fixed in SetUp
    // makes the columns drawn repeatable.
    s.SpawnSpeed = {};
    s.SetSpawnSpeed = {};
    s.powerups = {};
    s.powerupspeed = {};
    std::map<std::string, std::set<int>> columns;
    for (int frame = 0; frame < 300; ++frame) {
        Frames(1);
        for (auto* o : world.objects())
            if (o && !o->destroyed()) {
                columns[o->tag].insert(static_cast<int>(o->position().x));
                // Spawned objects go after being noted, so they don't pile up over 300 frames; the
                // spawner stays, as its tag is not a T one.
                if (o->tag[0] == 'T') engine::Destroy(o->ref());
            }
    }
    const std::map<std::string, std::set<int>> expected = {
        {"T0", {-2, -1, 0, 1, 2, 3}}, {"T1", {-2, -1, 0, 1, 2}}, {"T2", {-2, -1, 0, 1, 2}},
        {"T3", {-2, -1, 0, 1}},       {"T4", {-2, -1, 0, 1}},    {"T5", {-2, -1, 0, 1}},
        {"T6", {-2, -1, 0, 1}},       {"T7", {-2, -1, 0, 1}},
    };
    // Sets must match exactly, so a stray column fails as well as a missing one. A tag never seen
    // gives an empty set and fails too.
    for (auto& [tag, cols] : expected) EXPECT_EQ(columns[tag], cols) << tag;
}

}  // namespace
