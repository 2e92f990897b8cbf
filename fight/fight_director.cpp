/*
 * Turns elapsed play time into spawner settings. Update advances runTime, StageAt maps it to a
 * table index, and Apply runs when that index differs from the stage in force, writing reloads and
 * countdowns straight into the Enemy component's arrays. KeepFloor comes last, so it judges the
 * slots as a new stage has just left them.
 */
#include "fight/fight_director.h"

#include <algorithm>

#include "fight/enemy.h"
#include "fight/fight_rules.h"
#include "platform/engine/time.h"
#include "platform/engine/world.h"
#include "run/game_manager.h"

REGISTER_COMPONENT(FightDirector);

void FightDirector::Reflect(reflect::Builder<FightDirector>& b) {
    b.shared("pressure", &FightDirector::pressure)
        .field("steering", &FightDirector::steering)
        .field("runTime", &FightDirector::runTime)
        .field("stage", &FightDirector::stage)
        .field("openingDelay", &FightDirector::openingDelay)
        .field("floor", &FightDirector::floor)
        .field("floorFrom", &FightDirector::floorFrom)
        .field("floorSlots", &FightDirector::floorSlots)
        .method("Apply", &FightDirector::Apply);
}

int FightDirector::StageAt(float seconds) const {
    int found = -1;
    // The scan stops at the first stage that starts later, which is why the table must be sorted:
    // with starts 0, 20 and 45, 30 seconds gives index 1.
    for (size_t i = 0; i < stages.size() && stages[i].from <= seconds; ++i)
        found = static_cast<int>(i);
    return found;
}

void FightDirector::Start() {
    // The opening stage keeps the spawner's configured first delays for the slots it opens.
    pressure = 0;
    Apply(StageAt(runTime));
}

void FightDirector::Update() {
    if (!steering || GameManager::gameover) return;
    runTime += engine::Time::deltaTime;
    if (int s = StageAt(runTime); s != stage) Apply(s);
    KeepFloor();
}

void FightDirector::KeepFloor() {
    if (floor <= 0 || runTime < floorFrom || !fight::BetweenFights()) return;
    // Those shot in this frame's physics steps go at its end: they no longer count.
    int missing = floor - engine::World::current->CountStayingWithTag("Enemy");
    auto* spawner = engine::World::current->Find<Enemy>();
    if (missing <= 0 || !spawner) return;
    // The open slots next due send now, one enemy each (the spawner works after the director
    // in the frame).
    fight_slots::PerEnemySlot<bool> sent{};
    // Each pass zeroes the open slot with the smallest countdown. Marking it in sent keeps it from
    // being picked again, so a floor of 3 with one enemy left zeroes two different slots, and the
    // loop gives up when no slot qualifies.
    for (; missing > 0; --missing) {
        float* next = nullptr;
        for (size_t k = 0; k < floorSlots.size(); ++k) {
            float& countdown = spawner->SpawnSpeed[k];
            if (floorSlots[k] && !sent[k] && countdown < kClosed * 0.5f &&
                (!next || countdown < *next))
                next = &countdown;
        }
        if (!next) return;
        sent[static_cast<size_t>(next - spawner->SpawnSpeed.data())] = true;
        *next = 0;
    }
}
void FightDirector::Apply(int index) {
    if (index < 0 || index >= static_cast<int>(stages.size())) return;
    stage = index;
    const Stage& s = stages[static_cast<size_t>(index)];
    pressure = s.pressure;
    auto* spawner = engine::World::current->Find<Enemy>();
    if (!spawner) return;
    for (size_t k = 0; k < s.reload.size(); ++k) {
        float& countdown = spawner->SpawnSpeed[k];
        if (s.reload[k] <= 0) {
            spawner->SetSpawnSpeed[k] = kClosed;
            countdown = std::max(countdown, kClosed);
            continue;
        }
        spawner->SetSpawnSpeed[k] = s.reload[k];
        // Above half of kClosed a slot counts as closed, which avoids an exact float comparison. A
        // slot that was already open keeps its countdown: 1.2 s left stays 1.2 s, and only the
        // reload value changes.
        if (countdown >= kClosed * 0.5f) countdown = openingDelay;  // it opens now
    }
}
