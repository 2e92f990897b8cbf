#include "fight/fight_director.h"

#include <cmath>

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
        .field("secondsToFull", &FightDirector::secondsToFull)
        .field("scoreToFull", &FightDirector::scoreToFull)
        .field("steps", &FightDirector::steps)
        .field("spawnRateAtFull", &FightDirector::spawnRateAtFull)
        .field("baseSpawnSpeed", &FightDirector::baseSpawnSpeed)
        .method("Apply", &FightDirector::Apply);
}

float FightDirector::PressureFor(float seconds, int score) const {
    float byTime = secondsToFull > 0 ? seconds / secondsToFull : 1.f;
    float byScore = scoreToFull > 0 ? static_cast<float>(score) / scoreToFull : 1.f;
    float p = engine::Clamp01(0.5f * engine::Clamp01(byTime) + 0.5f * engine::Clamp01(byScore));
    return steps > 0 ? std::floor(p * steps) / steps : p;
}

void FightDirector::Start() {
    // Written once when the scene starts; after that only when a new step is reached.
    pressure = PressureFor(runTime, GameManager::score);
    Apply();
}

void FightDirector::Update() {
    if (!steering || GameManager::gameover) return;
    if (fight::BetweenFights()) runTime += engine::Time::deltaTime;
    float p = PressureFor(runTime, GameManager::score);
    if (p != applied_) {
        pressure = p;
        Apply();
    }
}

void FightDirector::Apply() {
    applied_ = pressure;
    auto* spawner = engine::World::current->Find<Enemy>();
    if (!spawner) return;
    float rate = 1 + (spawnRateAtFull - 1) * pressure;
    for (size_t k = 0; k < baseSpawnSpeed.size(); ++k)
        spawner->SetSpawnSpeed[k] = baseSpawnSpeed[k] / rate;
}
