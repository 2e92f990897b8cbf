// Raises the pressure of the fight as a run goes on, by a table of stages in seconds of play
// (game over does not count): each stage opens or closes the spawner's enemy slots, gives
// their reload values and the pressure the templates read when they make an object (faster
// enemies and shots, guns that reload sooner). The director writes the spawner only when a
// new stage begins, so values set by hand hold until then. Between fights, from `floorFrom`
// on, it also keeps at least `floor` enemies in play: when kills leave fewer, the open slot
// among `floorSlots` that was next due sends its enemy at once.
#pragma once

#include <array>
#include <vector>

#include "fight/fight_slots.h"
#include "platform/engine/component.h"

class FightDirector : public engine::Component {
    COMPONENT(FightDirector)
public:
    static void Reflect(reflect::Builder<FightDirector>& b);

    // 0 at the start of a run, 1 at full pressure; read by the templates.
    static inline float pressure = 0;

    struct Stage {
        float from = 0;                             // seconds of play
        fight_slots::PerEnemySlot<float> reload{};  // slot reloads; 0 or less closes the slot
        float pressure = 0;
    };
    std::vector<Stage> stages;  // in the order of `from`; the first one from 0

    bool steering = true;  // off: the stage stays where it is
    float runTime = 0;     // seconds of play in this run
    int stage = -1;        // the stage in force, -1 before the first
    // A slot that opens sends its first enemy this long after its stage begins.
    float openingDelay = 0.4f;

    int floor = 0;         // enemies ("Enemy") kept in play between fights; 0: none
    float floorFrom = 15;  // seconds of play before the floor holds
    fight_slots::PerEnemySlot<bool> floorSlots{};  // the slots that may be brought forward

    // A closed slot's countdown: far beyond any run.
    static constexpr float kClosed = 1e9f;

    // The stage in force after `seconds` of play (-1 without stages).
    int StageAt(float seconds) const;

    void Start() override;
    void Update() override;
    void Apply(int index);

private:
    void KeepFloor();
};
