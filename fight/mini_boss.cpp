/*
 * Counts down between fights and starts two coroutines when time is up. BossMini shows the warning
 * for three seconds, while MiniBossFight waits one second, shows the health bar and calls
 * bossfight to make the enemy. MinibossIsdead links the two sides: it is cleared here when a fight
 * begins and set by MiniBossEnemy when its health is gone, which lets the countdown resume.
 */
#include "fight/mini_boss.h"

#include "fight/boss_fight.h"
#include "fight/fight_effects.h"
#include "platform/engine/game_object.h"
#include "platform/engine/random.h"
#include "platform/engine/time.h"
#include "run/game_manager.h"

REGISTER_COMPONENT(MiniBoss);

void MiniBoss::Reflect(reflect::Builder<MiniBoss>& b) {
    b.shared("MinibossIsdead", &MiniBoss::MinibossIsdead)
        .field("MiniBosses", &MiniBoss::MiniBosses)
        .field("MiniBossTime", &MiniBoss::MiniBossTime)
        .field("MiniBossSpeed", &MiniBoss::MiniBossSpeed)
        .field("MiniBossFightText", &MiniBoss::MiniBossFightText)
        .field("HealthBar", &MiniBoss::HealthBar)
        .field("End", &MiniBoss::End)
        .method("bossfight", &MiniBoss::bossfight)
        .routine("BossMini", &MiniBoss::BossMini)
        .routine("MiniBossFight", &MiniBoss::MiniBossFight);
}

void MiniBoss::Start() {
    MinibossIsdead = true;
}

void MiniBoss::Update() {
    if (GameManager::gameover || !MinibossIsdead || !BossFight::bossIsdead) return;
    // Hiding the bar on each frame between fights also puts it away after a fight, with no call
    // from the enemy.
    if (auto* bar = HealthBar.get()) bar->SetActive(false);
    MiniBossTime -= engine::Time::deltaTime;
    if (MiniBossTime > 0) return;
    StartCoroutine("BossMini");
    StartCoroutine("MiniBossFight");
    MiniBossTime = MiniBossSpeed;
    // With the flag cleared, later Updates return early, so the coroutines start once per fight.
    // End must be reset before MiniBossFight's wait is over, or bossfight would return without
    // making an enemy.
    MinibossIsdead = false;
    End = false;
}

engine::Routine MiniBoss::BossMini() {
    if (auto* text = MiniBossFightText.get()) text->SetActive(true);
    fight::PlaySound("boss_warning", 0.7f);
    co_await engine::WaitForSeconds{3};
    if (auto* text = MiniBossFightText.get()) text->SetActive(false);
}

engine::Routine MiniBoss::MiniBossFight() {
    co_await engine::WaitForSeconds{1};
    if (auto* bar = HealthBar.get()) bar->SetActive(true);
    bossfight();
}

void MiniBoss::bossfight() {
    if (End) return;
    const engine::Template* pick = MiniBosses[engine::Random::Range(0, 4)];
    engine::Instantiate(pick, kEntry, gameObject().rotation());
    End = true;
}
